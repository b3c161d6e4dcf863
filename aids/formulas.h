// The engineering formulas behind the useful-formula windows: fan, pump and
// mechanical power, torque, synchronous speed and slip, Ohm's law and
// three-phase power. Plain functions on numbers; the window around them
// (formula_sheet.h) keeps the entered values and makes the result texts.
//
// English units: flow in CFM or US GPM, pressure as chosen, torque in ft-lbs,
// force in lbs, velocity in ft/min, radius in ft, power in HP (kW for the
// three-phase power input). Metric units: flow in m^3/min, pressure as chosen,
// torque in Nm, force in N, velocity in m/min, radius in m, power in kW.
// Speeds are in rev/min, frequencies in Hz, efficiencies and power factors
// are fractions.
//
// Every function answers no value for a division by zero or an operation
// whose result is not a finite number.
#pragma once

#include <optional>

enum class FormulaUnits { English, Metric };

using FormulaValue = std::optional<double>;

// ---- conversion factors of the metric formulas ----------------------------------
// The metric formulas convert their inputs to English units, apply the English
// formula and convert the result back.

// 1 m = 3.280839895 ft (0.3048 m per ft).
inline constexpr double FeetPerMetre = 3.280839895;
// 1 m^3 = 35.314666721 ft^3 (0.3048^3 m^3 per ft^3).
inline constexpr double CubicFeetPerCubicMetre = 35.314666721;
// 1 m^3 = 264.179434502 US gallons (3.785411784 litres per gallon).
inline constexpr double UsGallonsPerCubicMetre = 264.179434502;
// 1 N = 0.224808943 lbf (4.4482216152605 N per lbf).
inline constexpr double PoundsForcePerNewton = 0.224808943;
// 1 Nm = 0.737562149 lbf ft, and back: 1 lbf ft = 1.355817948 Nm.
inline constexpr double PoundFeetPerNewtonMetre = 0.737562149;
inline constexpr double NewtonMetresPerPoundFoot = 1.355817948;
// Inches of water column per unit of the metric pressure choices
// (1 in wg = 249.08891 Pa; 1 cm = 0.393700787 in).
inline constexpr double InchesWaterPerCmWater = 0.393700787;
inline constexpr double InchesWaterPerPascal = 0.004014736;
inline constexpr double InchesWaterPerKilopascal = 4.014735773;
inline constexpr double InchesWaterPerMillibar = 0.401473577;
// Feet of water head per unit of the metric pressure choices
// (1 ft of water = 2989.0669 Pa; 1 cm = 0.032808399 ft).
inline constexpr double FeetHeadPerCmWater = 0.032808399;
inline constexpr double FeetHeadPerPascal = 0.000334561;
inline constexpr double FeetHeadPerKilopascal = FeetHeadPerPascal * 1000;
inline constexpr double FeetHeadPerMillibar = 0.033456131;
// The torque-from-power formula takes kW back to HP with this fixed factor,
// whatever the project's calculation rules (the other metric power results
// follow them through HpToKw).
inline constexpr double TorqueKwPerHp = 0.7457;

// ---- constants of the English formulas -----------------------------------------

// Air horsepower: CFM x psf / 33000 (33000 ft-lbf/min per HP); in psi the
// divisor is 33000 / 144 = 229, in inches of water 6356.
inline constexpr double FanDivisorPsf = 33000;
inline constexpr double FanDivisorPsi = 229;
inline constexpr double FanDivisorInchesWater = 6356;
// Water horsepower: GPM x feet of head x SG / 3960; in psi 3960 / 2.31 = 1713.
inline constexpr double PumpDivisorFeet = 3960;
inline constexpr double PumpDivisorPsi = 1713;
// HP = torque (ft-lbs) x rev/min / 5252 (33000 / 2 pi).
inline constexpr double TorqueSpeedPerHp = 5252;
// HP = force (lbs) x velocity (ft/min) / 33000.
inline constexpr double FootPoundsPerMinutePerHp = 33000;
// Synchronous speed in rev/min = frequency x 120 / poles (60 s per min, two
// poles a pole pair).
inline constexpr double SynchronousSpeedFactor = 120;
// The square root of three of the three-phase formulas, written with four
// digits as the trade's tables do.
inline constexpr double RootThree = 1.732;
// Watts per HP in the three-phase "Horse Power" result (the electrical HP).
inline constexpr double WattsPerElectricalHp = 746;

// ---- pressure units ------------------------------------------------------------
// Indexes of the pressure unit choosers.

enum FanPressureUnitEnglish { fpuPsf = 0, fpuPsi = 1, fpuInchesWater = 2 };
enum PumpPressureUnitEnglish { ppuFeetOfHead = 0, ppuPsi = 1 };
enum PressureUnitMetric { mpuCmWater = 0, mpuPascal = 1, mpuKilopascal = 2, mpuMillibar = 3 };

// ---- three-phase selections ------------------------------------------------------

enum class ThreePhaseSelection { Amperes, Efficiency, PowerFactor, HorsePower, Kw, VoltAmperes };
inline constexpr int ThreePhaseSelectionCount = 6;

// ---- formulas ----------------------------------------------------------------------

// Motor power for a fan or blower (HP, metric kW). No value for an unknown
// pressure unit.
FormulaValue FanMotorPower(FormulaUnits Units, double Flow, double Pressure, int PressureUnit,
                           double Efficiency);
// Motor power for a pump (HP, metric kW).
FormulaValue PumpMotorPower(FormulaUnits Units, double Flow, double Pressure, int PressureUnit,
                            double SpecificGravity, double Efficiency);
// Power of a rotating object (HP, metric kW).
FormulaValue RotatingPower(FormulaUnits Units, double Torque, double Speed);
// Power of an object in linear motion (HP, metric kW).
FormulaValue LinearPower(FormulaUnits Units, double Force, double Velocity);
// Torque (ft-lbs, metric Nm) from power and speed.
FormulaValue TorqueFromPower(FormulaUnits Units, double Power, double Speed);
// Torque (ft-lbs, metric Nm) from force and radius.
FormulaValue TorqueFromForce(FormulaUnits Units, double Force, double Radius);
// Average acceleration torque from the full-load, breakdown and locked-rotor
// torques (ft-lbs, metric Nm).
FormulaValue AverageAccelerationTorque(FormulaUnits Units, double FullLoad, double Breakdown,
                                       double LockedRotor);
// Synchronous speed in rev/min; Poles as given (see MotorPoles).
FormulaValue SynchronousSpeed(double Frequency, double Poles);
// Slip in percent of the synchronous speed; no value when the synchronous
// speed is below the full-load speed.
FormulaValue MotorSlip(double SynchronousSpeed, double FullLoadSpeed);
FormulaValue OhmsLawResistance(double Volts, double Amps);
FormulaValue OhmsLawCurrent(double Volts, double Ohms);
FormulaValue OhmsLawVoltage(double Amps, double Ohms);
// The chosen three-phase quantity from voltage, current, power (kW), power
// factor and efficiency; each selection uses only the inputs it needs.
FormulaValue ThreePhaseValue(ThreePhaseSelection Selection, double Volts, double Amps,
                             double PowerKw, double PowerFactor, double Efficiency);

// A motor has an even number of poles, at least 2 and below 100: the nearest
// whole number, an odd one raised to the next even number, 1 or less taken as
// 2 and anything from 99 on as 98.
double MotorPoles(double Poles);
