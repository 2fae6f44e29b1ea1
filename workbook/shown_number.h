// A number cell's value as a spreadsheet shows it: rounded to 15 significant
// digits (the precision Excel and LibreOffice show and keep in their files),
// then in the cell's number format. The rounding is decimal, half away from
// zero, on those 15 digits, as the spreadsheet programs round for display.
#pragma once

#include <string>

#include "core/decimal_separator.h"

namespace gauss::workbook {

struct TNumberShape {
  enum TKind {
    nkGeneral,     // no trailing zeros; an exponent below 1e-4 and from 1e15 on
    nkFixed,       // Places decimals ("0.00")
    nkScientific,  // Places decimals and an exponent of at least two digits ("0.00E+00")
    nkPercent,     // a hundred times the value, Places decimals, then "%"
  };
  TKind Kind = nkGeneral;
  int Places = 0;  // 0..30
  friend bool operator==(const TNumberShape&, const TNumberShape&) = default;
};

// The text of value in shape, with separator between the whole and the
// decimal digits. Not a number and the infinities (which no file holds as a
// number cell) read "#NUM!". Throws nothing but std::bad_alloc.
std::string ShownNumber(double value, const TNumberShape& shape,
                        const TDecimalSeparator& separator);

// The shape of an Excel number format code ("0.00", "0.00E+00", "0%",
// "#,##0.00", "General"...): its first section, with quoted and bracketed
// parts left out; General for any code that is not a plain number of fixed
// decimals, scientific or percentage (dates, fractions, text). Thousands
// grouping is not shown. Throws nothing but std::bad_alloc.
TNumberShape ShapeOfFormatCode(std::string_view code);

// The shape of one of Excel's built-in number formats, by its id.
TNumberShape ShapeOfBuiltinFormat(long id) noexcept;

}  // namespace gauss::workbook
