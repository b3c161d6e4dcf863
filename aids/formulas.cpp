/*
 * Implements the formulas on top of a few helpers that turn each failure into an empty
 * FormulaValue. Finite drops infinities and NaN, and Divide refuses a zero divisor before
 * dividing. InKw converts an HP result to kW and passes emptiness through, and UnitFactor picks a
 * pressure factor by chooser index. The metric branches convert their inputs to English units,
 * apply the English constant and convert back, so both unit systems share one set of divisors.
 */
#include "aids/formulas.h"

#include "engine/unit_conversion.h"

#include <array>
#include <cmath>

namespace {

// Every result leaves through here or Divide, so an overflow to infinity, or a NaN produced from a
// NaN input, becomes no value.
FormulaValue Finite(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// A division by zero is an error even where the floating-point result would
// be an infinity or not-a-number that happens to print.
FormulaValue Divide(double numerator, double denominator) {
    // Caught before dividing, so 0 / 0 and 5 / 0 alike give no value, e.g. Ohm's law with 0 A.
    if (denominator == 0)
        return std::nullopt;
    return Finite(numerator / denominator);
}

FormulaValue InKw(FormulaValue hp) {
    // Taking an optional lets a Divide result be passed straight in; an empty one stays empty.
    if (!hp)
        return std::nullopt;
    // The calculator stands apart from any project: the program's own rules.
    return Finite(HpToKw(*hp, bcmZelwood));
}

// The factor of a pressure unit chosen by index; no value for an unknown unit.
template <std::size_t N> FormulaValue UnitFactor(const std::array<double, N>& factors, int unit) {
    // This check rejects -1, which PressureUnit answers for an unknown chooser, as well as an
    // index past the end.
    if (unit < 0 || static_cast<std::size_t>(unit) >= N)
        return std::nullopt;
    return factors[static_cast<std::size_t>(unit)];
}

// Indexed by FanPressureUnitEnglish, PumpPressureUnitEnglish and
// PressureUnitMetric.
constexpr std::array<double, 3> FanDivisors = {FanDivisorPsf, FanDivisorPsi, FanDivisorInchesWater};
constexpr std::array<double, 2> PumpDivisors = {PumpDivisorFeet, PumpDivisorPsi};
// Position N matches item N of the chooser texts; e.g. metric index 1, "Pa", picks
// InchesWaterPerPascal.
constexpr std::array<double, 4> InchesOfWater = {InchesWaterPerCmWater, InchesWaterPerPascal,
                                                 InchesWaterPerKilopascal, InchesWaterPerMillibar};
constexpr std::array<double, 4> FeetOfHead = {FeetHeadPerCmWater, FeetHeadPerPascal,
                                              FeetHeadPerKilopascal, FeetHeadPerMillibar};

} // namespace

FormulaValue FanMotorPower(FormulaUnits Units, double Flow, double Pressure, int PressureUnit,
                           double Efficiency) {
    if (Units == FormulaUnits::Metric) {
        const FormulaValue inches = UnitFactor(InchesOfWater, PressureUnit);
        if (!inches)
            return std::nullopt;
        // With the metric starts (1000 m^3/min, 50 cm wg, 0.95) this is about 35315 CFM x 19.69 in
        // wg / (0.95 x 6356), near 115.1 HP before InKw.
        return InKw(Divide(Flow * CubicFeetPerCubicMetre * Pressure * *inches,
                           Efficiency * FanDivisorInchesWater));
    }
    const FormulaValue divisor = UnitFactor(FanDivisors, PressureUnit);
    if (!divisor)
        return std::nullopt;
    return Divide(Flow * Pressure, Efficiency * *divisor);
}

FormulaValue PumpMotorPower(FormulaUnits Units, double Flow, double Pressure, int PressureUnit,
                            double SpecificGravity, double Efficiency) {
    if (Units == FormulaUnits::Metric) {
        const FormulaValue feet = UnitFactor(FeetOfHead, PressureUnit);
        if (!feet)
            return std::nullopt;
        // Follows the same path as the fan, with US gallons per minute and feet of head; specific
        // gravity stays a plain factor.
        return InKw(Divide(Flow * UsGallonsPerCubicMetre * Pressure * *feet * SpecificGravity,
                           Efficiency * PumpDivisorFeet));
    }
    const FormulaValue divisor = UnitFactor(PumpDivisors, PressureUnit);
    if (!divisor)
        return std::nullopt;
    return Divide(Flow * Pressure * SpecificGravity, Efficiency * *divisor);
}

FormulaValue RotatingPower(FormulaUnits Units, double Torque, double Speed) {
    if (Units == FormulaUnits::Metric)
        return InKw(Finite(Torque * PoundFeetPerNewtonMetre * Speed / TorqueSpeedPerHp));
    return Finite(Torque * Speed / TorqueSpeedPerHp);
}

FormulaValue LinearPower(FormulaUnits Units, double Force, double Velocity) {
    if (Units == FormulaUnits::Metric)
        return InKw(Finite(Force * PoundsForcePerNewton * Velocity * FeetPerMetre /
                           FootPoundsPerMinutePerHp));
    return Finite(Force * Velocity / FootPoundsPerMinutePerHp);
}

FormulaValue TorqueFromPower(FormulaUnits Units, double Power, double Speed) {
    // English example: 100 HP at 1750 rev/min gives 100 x 5252 / 1750, about 300.1 ft-lbs. A zero
    // speed gives no value.
    const double hp = Units == FormulaUnits::Metric ? Power / TorqueKwPerHp : Power;
    const FormulaValue torque = Divide(hp * TorqueSpeedPerHp, Speed);
    if (!torque || Units == FormulaUnits::English)
        return torque;
    return Finite(*torque * NewtonMetresPerPoundFoot);
}

FormulaValue TorqueFromForce(FormulaUnits Units, double Force, double Radius) {
    if (Units == FormulaUnits::Metric)
        return Finite(Radius * FeetPerMetre * Force * PoundsForcePerNewton *
                      NewtonMetresPerPoundFoot);
    return Finite(Radius * Force);
}

FormulaValue AverageAccelerationTorque(FormulaUnits Units, double FullLoad, double Breakdown,
                                       double LockedRotor) {
    // The breakdown torque counts twice more than the others: the motor passes
    // near it on the way up, and the mean of full-load and breakdown torque
    // stands for the stretch between them.
    const auto average = [](double flt, double bdt, double lrt) {
        // With the English starts 100, 50 and 10: (50 + 75 + 10) / 3 = 45.
        return (bdt + (flt + bdt) / 2 + lrt) / 3;
    };
    if (Units == FormulaUnits::Metric)
        return Finite(average(FullLoad * PoundFeetPerNewtonMetre,
                              Breakdown * PoundFeetPerNewtonMetre,
                              LockedRotor * PoundFeetPerNewtonMetre) *
                      NewtonMetresPerPoundFoot);
    return Finite(average(FullLoad, Breakdown, LockedRotor));
}

FormulaValue SynchronousSpeed(double Frequency, double Poles) {
    // E.g. 50 Hz and 4 poles give 50 x 120 / 4 = 1500; zero poles give no value.
    return Divide(Frequency * SynchronousSpeedFactor, Poles);
}

FormulaValue MotorSlip(double SynchronousSpeed, double FullLoadSpeed) {
    // Checked before the division. Equal speeds give 0 %, and 1800 and 1750 give 50 / 1800, about
    // 2.78 %. Both speeds at 0 reach Divide and give no value.
    if (SynchronousSpeed < FullLoadSpeed)
        return std::nullopt;
    const FormulaValue share = Divide(SynchronousSpeed - FullLoadSpeed, SynchronousSpeed);
    if (!share)
        return std::nullopt;
    return *share * 100;
}

FormulaValue OhmsLawResistance(double Volts, double Amps) {
    return Divide(Volts, Amps);
}

FormulaValue OhmsLawCurrent(double Volts, double Ohms) {
    return Divide(Volts, Ohms);
}

FormulaValue OhmsLawVoltage(double Amps, double Ohms) {
    return Finite(Amps * Ohms);
}

FormulaValue ThreePhaseValue(ThreePhaseSelection Selection, double Volts, double Amps,
                             double PowerKw, double PowerFactor, double Efficiency) {
    // Amperes with 100 kW, power factor 0.8, 460 V and efficiency 0.85: 100000 / (0.8 x 460 x
    // 1.732 x 0.85), about 184.6 A.
    const double watts = PowerKw * 1000;
    switch (Selection) {
    case ThreePhaseSelection::Amperes:
        return Divide(watts, PowerFactor * Volts * RootThree * Efficiency);
    case ThreePhaseSelection::Efficiency:
        return Divide(watts, Volts * RootThree * Amps * PowerFactor);
    case ThreePhaseSelection::PowerFactor:
        return Divide(watts, Volts * RootThree * Amps * Efficiency);
    case ThreePhaseSelection::HorsePower:
        return Finite(PowerFactor * Efficiency * Volts * Amps * RootThree / WattsPerElectricalHp);
    case ThreePhaseSelection::Kw:
        return Finite(PowerFactor * Efficiency * Volts * Amps * RootThree / 1000);
    case ThreePhaseSelection::VoltAmperes:
        // Volt-amperes come out in kVA, the unit the sheet appends for this selection.
        return Finite(Volts * Amps * RootThree / 1000);
    }
    return std::nullopt;
}

double MotorPoles(double Poles) {
    // Also catches NaN, since every comparison with it is false.
    if (!(Poles > 1))
        return 2;
    double whole = std::round(Poles);
    // After rounding, 2.6 becomes 3 and then 4, 5 becomes 6, and 99 becomes 100, which the cap
    // below turns into 98.
    if (std::fmod(whole, 2) != 0)
        whole += 1;
    return whole >= 100 ? 98 : whole;
}
