#include "export/formula.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace vantor {

namespace {

constexpr const char* kValueError = "#VALUE!";
constexpr const char* kNameError = "#NAME?";
constexpr const char* kNumberError = "#NUM!";
constexpr const char* kReferenceError = "#REF!";
// Deep enough for any chain of formulas the export writes; only a cycle goes further.
constexpr int kMaxDepth = 32;

FormulaResult failed(const char* error) { return {0.0, std::string(error)}; }

class Evaluator {
public:
    Evaluator(std::string_view formula, const Workbook& book, int depth) : text_(formula), book_(book), depth_(depth) {
        if (!text_.empty() && text_.front() == '=') text_.remove_prefix(1);
    }

    FormulaResult run() {
        FormulaResult result = expression();
        skipBlanks();
        if (malformed_ || pos_ != text_.size()) return failed(kNameError);
        if (!result.error && !std::isfinite(result.number)) return failed(kNumberError);
        return result;
    }

private:
    // The first error met, left to right, is the result.
    template <typename Op>
    static FormulaResult combine(const FormulaResult& left, const FormulaResult& right, Op op) {
        if (left.error) return left;
        if (right.error) return right;
        return {op(left.number, right.number), std::nullopt};
    }

    FormulaResult expression() {
        FormulaResult result = term();
        while (!malformed_) {
            if (accept('+'))
                result = combine(result, term(), [](double a, double b) { return a + b; });
            else if (accept('-'))
                result = combine(result, term(), [](double a, double b) { return a - b; });
            else
                break;
        }
        return result;
    }

    FormulaResult term() {
        FormulaResult result = factor();
        while (!malformed_ && accept('*')) result = combine(result, factor(), [](double a, double b) { return a * b; });
        return result;
    }

    FormulaResult factor() {
        skipBlanks();
        if (accept('-')) {
            FormulaResult inner = factor();
            if (!inner.error) inner.number = -inner.number;
            return inner;
        }
        if (accept('+')) return factor();
        if (pos_ == text_.size()) return malformed();
        const char c = text_[pos_];
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return number();
        if (std::isalpha(static_cast<unsigned char>(c))) return nameOrReference();
        return malformed();
    }

    FormulaResult number() {
        double value = 0.0;
        const auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
        if (ec != std::errc{}) return malformed();
        pos_ = static_cast<std::size_t>(end - text_.data());
        return {value, std::nullopt};
    }

    FormulaResult nameOrReference() {
        std::string letters;
        while (pos_ < text_.size() && std::isalpha(static_cast<unsigned char>(text_[pos_])))
            letters += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
        if (letters == "PI" && accept('(') && accept(')')) return {std::numbers::pi, std::nullopt};
        std::string ref = letters;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ref += text_[pos_++];
        if (ref.size() == letters.size()) return malformed();
        return cellValue(ref);
    }

    FormulaResult cellValue(const std::string& ref) const {
        const Cell* cell = book_.find(ref);
        if (cell == nullptr) return {0.0, std::nullopt};
        switch (cell->kind) {
            case CellKind::Empty: return {0.0, std::nullopt};
            case CellKind::Number: return {cell->number, std::nullopt};
            case CellKind::Text: return failed(kValueError);
            case CellKind::Formula:
                if (depth_ >= kMaxDepth) return failed(kReferenceError);
                return Evaluator(cell->text, book_, depth_ + 1).run();
        }
        return failed(kValueError);
    }

    FormulaResult malformed() {
        malformed_ = true;
        return failed(kNameError);
    }

    void skipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }

    bool accept(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    std::string_view text_;
    const Workbook& book_;
    int depth_;
    std::size_t pos_ = 0;
    bool malformed_ = false;
};

}  // namespace

FormulaResult evaluateFormula(std::string_view formula, const Workbook& book) {
    return Evaluator(formula, book, 0).run();
}

void evaluateFormulas(Workbook& book) {
    for (Cell& cell : book.cells)
        if (cell.kind == CellKind::Formula) cell.cached = evaluateFormula(cell.text, book);
}

}  // namespace vantor
