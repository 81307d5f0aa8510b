#include "Exercise.h"

#include "Application.h"
#include "TIniFile.h"

#include <algorithm>

namespace Calcform {

namespace {

// The answer place and the digit pictures hold two digits.
constexpr int LargestNumber = 99;
// 11 x 9 = 99: a larger factor or divisor would ask for a three-digit answer or a dividend of
// three digits.
constexpr int LargestFactor = 11;
constexpr int AllOperations = 15;

int drawOperation(int tehted)
{
    int operation;
    do
        operation = Random(4);
    while ((tehted & (1 << operation)) == 0);
    return operation;
}

// Min + 1 .. Max; with Min at or above Max the runtime's negative span gives Min + 1 and up.
int drawAbove(int min, int max)
{
    return Random(max - min) + min + 1;
}

// A bottom above the top draws above the bottom (see drawAbove), which may leave two digits.
int drawNumber(const ExerciseSettings &s)
{
    return std::min(drawAbove(s.MinNumber, s.MaxNumber), LargestNumber);
}

int drawFactor(const ExerciseSettings &s)
{
    return std::min(drawAbove(s.MinMultiNumber, s.MaxMultiNumber), LargestFactor);
}

} // namespace

ExerciseSettings ReadExerciseSettings(const TIniFile &mainIni)
{
    ExerciseSettings s;
    s.MaxNumber = mainIni.ReadInteger("MathCal", "MaxNumber", s.MaxNumber);
    s.MaxMultiNumber = mainIni.ReadInteger("MathCal", "MaxMultiNumber", s.MaxMultiNumber);
    s.MinNumber = mainIni.ReadInteger("MathCal", "MinNumber", s.MinNumber);
    s.MinMultiNumber = mainIni.ReadInteger("MathCal", "MinMultiNumber", s.MinMultiNumber);
    s.Tehted = mainIni.ReadInteger("MathCal", "Tehted", s.Tehted);
    if (s.MaxNumber > LargestNumber)
        s.MaxNumber = LargestNumber;
    if (s.MaxNumber < 3)
        s.MaxNumber = 5;
    // Bottoms of 0 and up draw numbers of 1 and up, so no operand or result goes below 0, and
    // the spans of the draws stay far from the int limits. Every value the settings program
    // offers lies inside these bounds: they change only what was edited by hand.
    s.MinNumber = std::clamp(s.MinNumber, 0, LargestNumber - 1);
    s.MaxMultiNumber = std::clamp(s.MaxMultiNumber, 0, LargestFactor);
    s.MinMultiNumber = std::clamp(s.MinMultiNumber, 0, LargestFactor - 1);
    // A hand-edited mask without any operation would leave nothing to draw.
    if ((s.Tehted & AllOperations) == 0)
        s.Tehted = AllOperations;
    return s;
}

Exercise DrawExercise(const ExerciseSettings &s)
{
    Exercise x;
    x.Operation = drawOperation(s.Tehted);
    switch (x.Operation) {
    case Addition:
        x.Result = drawNumber(s);
        x.OperandA = Random(x.Result - 1) + 1;
        x.OperandB = x.Result - x.OperandA;
        break;
    case Subtraction:
        x.OperandA = drawNumber(s);
        x.Result = Random(x.OperandA - 1) + 1;
        x.OperandB = x.OperandA - x.Result;
        break;
    case Multiplication:
        x.OperandA = drawFactor(s);
        x.OperandB = Random(8) + 2;
        x.Result = x.OperandA * x.OperandB;
        break;
    case Division:
        x.OperandB = drawFactor(s);
        x.Result = Random(8) + 2;
        x.OperandA = x.Result * x.OperandB;
        break;
    }
    return x;
}

} // namespace Calcform
