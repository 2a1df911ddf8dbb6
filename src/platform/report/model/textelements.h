#pragma once

#include "elementbase.h"

namespace korax::report {

// A fixed caption; its width follows the text.
struct Label : TextElementBase
{
    Label() { autoSize = true; }
    QString text;
};

// One field of the band's pipeline, through an optional display format
// ("#,0.00" for numbers, "dd/mm/yyyy" for dates).
struct DBText : TextElementBase
{
    QString field;
    QString displayFormat;
};

// Several lines: a field's text when a field is named, else the fixed text. Lines wrap
// at word boundaries, empty lines are kept, and a stretching memo grows its band.
struct Memo : TextElementBase
{
    QString field;
    QString text;
    bool wordWrap = true;
    bool stretch = true;
};

enum class CalcKind { Sum, Count };

// A total over every record the report has printed so far.
struct DBCalc : TextElementBase
{
    QString field;
    CalcKind kind = CalcKind::Sum;
    QString displayFormat;
};

enum class SystemVariableKind { PrintDate, PageNumber, PageCount, PageNumberOfCount };

// Values the engine knows: the print date in the short date format, the page number,
// the page count. The width follows the text.
struct SystemVariable : TextElementBase
{
    SystemVariable() { autoSize = true; }
    SystemVariableKind kind = SystemVariableKind::PageNumber;
    QString displayFormat;
};

} // namespace korax::report
