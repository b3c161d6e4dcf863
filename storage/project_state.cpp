#include "storage/project_state.h"

void ClearCustomerInfo(CustomerInfo_Rec& Info) {
    Info = CustomerInfo_Rec{};
}

void SetSystemOrderByIndex(TApplicationState& State, int Count) {
    State.SystemOrder.fill(0);
    for (int i = 1; i < static_cast<int>(State.SystemOrder.size()) && i <= Count; ++i)
        State.SystemOrder[static_cast<std::size_t>(i)] = i;
}
