#pragma once
// The arithmetic of one exercise: the ranges and operations from the settings file and the
// random draws. The window shows the result of DrawExercise (see TFCalcForm::BuildExercise).
class TIniFile;

namespace Calcform {

enum Operation { Addition = 0, Subtraction = 1, Multiplication = 2, Division = 3 };

struct ExerciseSettings
{
    int MaxNumber = 10;
    int MaxMultiNumber = 9;
    int MinNumber = 1;
    int MinMultiNumber = 1;
    int Tehted = 15; // bit mask: 1 addition, 2 subtraction, 4 multiplication, 8 division
};

// [MathCal] of the settings file with the game's defaults, bounded so that an exercise can
// always be drawn and shown: "MaxNumber" 3 .. 99 (above: 99, below: 5), "MinNumber" 0 .. 98,
// "MaxMultiNumber" 0 .. 11, "MinMultiNumber" 0 .. 10; "Tehted" without any operation: all four.
ExerciseSettings ReadExerciseSettings(const TIniFile &mainIni);

// OperandA (sign) OperandB = Result; the child types Result.
struct Exercise
{
    int Operation = Addition;
    int OperandA = 0;
    int OperandB = 0;
    int Result = 0;
};

// Every operand is 0 .. 99 and the result 1 .. 99, whatever the settings.
Exercise DrawExercise(const ExerciseSettings &settings);

} // namespace Calcform
