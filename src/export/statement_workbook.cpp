#include "export/statement_workbook.h"

#include <array>
#include <charconv>

#include "export/cell_entry.h"
#include "export/formula.h"
#include "seams/fault.h"

namespace vantor {

namespace {

constexpr const char* kPipeWorking = "(No. X Len X Pi X r X r )";

}  // namespace

std::optional<std::string> radiusText(SelectedPipe pipe) {
    double metres = 0.0;
    try {
        metres = outerDiameterMm(pipe) / 2000.0;
    } catch (const Fault&) {
        return std::nullopt;
    }
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), metres,
                                         std::chars_format::general, 15);
    if (ec != std::errc{}) return std::nullopt;
    return std::string(buffer.data(), end);
}

Workbook statementWorkbook(const QuantityStatement& s, int fillIndex, SelectedPipe pipe) {
    Workbook book;
    book.title = kWorkbookTitle;
    book.subject = kWorkbookTitle;
    book.sheetName = kWorkbookSheet;
    book.cells.reserve(71);
    const auto enter = [&](std::string ref, std::string_view text) {
        book.cells.push_back(enterCell(std::move(ref), text));
    };

    enter("A2", "Vantor");
    book.cells.back().bold = true;
    enter("A4", "Item");
    enter("C4", "Nos.");
    enter("D4", "Length");
    enter("E4", "Width");
    enter("F4", "Height");
    enter("G4", "Quantity");
    enter("H4", "Unit");

    enter("A5", "Length of Pipe");
    enter("A6", "Coping");
    enter("A7", "PCC(Foundation)");
    enter("A8", "Concrete");
    enter("A9", "Substract(Pipe)");
    enter("A11", "Qty. Concrete");
    const bool murum = fillIndex == 0;
    enter("A13", murum ? "Selected Murum Filling" : "Concrete Filling");
    enter("A16", murum ? "Qty. Murum Filling" : "Qty. Concrete Filling");
    enter("A14", "Substract(Pipe)");

    enter("C5", s.lblN1);
    enter("C6", s.lblN5);
    enter("C7", s.lblN2);
    enter("C8", s.lblN3);
    enter("C9", kPipeWorking);
    enter("C10", s.lblS1);
    enter("C13", s.lblN4);
    enter("C14", kPipeWorking);
    enter("C15", s.lblS2);

    // Columns D to F: the items of rows 5 to 8 and 13 from their labels, the other rows blank.
    struct Column {
        char letter;
        std::array<const std::string*, 5> items;
    };
    const std::array<Column, 3> columns{{
        {'D', {&s.lblL1, &s.lblL5, &s.lblL2, &s.lblL3, &s.lblL4}},
        {'E', {&s.lblW1, &s.lblW5, &s.lblW2, &s.lblW3, &s.lblW4}},
        {'F', {&s.lblH1, &s.lblH5, &s.lblH2, &s.lblH3, &s.lblH4}},
    }};
    for (const Column& column : columns) {
        const auto ref = [&](int row) { return column.letter + std::to_string(row); };
        for (int i = 0; i < 4; ++i) enter(ref(5 + i), *column.items[static_cast<std::size_t>(i)]);
        enter(ref(9), "");
        enter(ref(11), "");
        enter(ref(13), *column.items[4]);
        enter(ref(14), "");
        enter(ref(16), "");
    }

    const std::optional<std::string> r = radiusText(pipe);
    enter("G5", "=C5*D5");
    enter("G6", "=C6*D6*E6*F6");
    enter("G7", "=C7*D7*E7*F7");
    enter("G8", "=C8*D8*E8*F8");
    if (r) enter("G10", "=C5*2*PI()*E8*" + *r + "*" + *r);
    enter("G11", "=G8-G10");
    enter("G13", "=C13*D13*E13*F13");
    if (r) enter("G15", "=C5*PI()*E13*" + *r + "*" + *r);
    enter("G16", "=G13-G15");

    enter("H5", "R.Mt.");
    for (const char* ref : {"H6", "H7", "H8", "H10", "H11", "H13", "H15", "H16"}) enter(ref, "Cum.");

    evaluateFormulas(book);
    return book;
}

}  // namespace vantor
