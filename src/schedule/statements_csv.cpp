#include "schedule/statements_csv.h"

#include <algorithm>

#include "schedule/csv_writer.h"

namespace vantor::schedule {

const std::array<QuantityStatement::Field, 31>& statementColumns() {
    static const std::array<QuantityStatement::Field, 31> columns = [] {
        std::array<QuantityStatement::Field, 31> sorted = QuantityStatement::fields();
        // By kind (N, L, W, H, Q, S), then by number.
        constexpr std::string_view kKinds = "NLWHQS";
        std::ranges::sort(sorted, [&](const auto& a, const auto& b) {
            const auto ka = kKinds.find(a.name[3]);
            const auto kb = kKinds.find(b.name[3]);
            return ka != kb ? ka < kb : a.name.substr(4) < b.name.substr(4);
        });
        return sorted;
    }();
    return columns;
}

std::string statementsCsv(const std::vector<ScheduledCulvert>& culverts) {
    std::string out;
    out.reserve(64 + culverts.size() * 320);
    std::vector<std::string_view> fields;
    fields.reserve(32);
    fields.push_back("id");
    for (const auto& column : statementColumns()) fields.push_back(column.name);
    appendCsvRecord(out, fields);
    for (const ScheduledCulvert& culvert : culverts) {
        fields.clear();
        fields.push_back(culvert.id);
        for (const auto& column : statementColumns()) fields.push_back(culvert.statement.*column.member);
        appendCsvRecord(out, fields);
    }
    return out;
}

std::string templateCsv() {
    std::vector<std::string> values;
    std::vector<std::string_view> names;
    for (const Column column : allColumns()) {
        names.push_back(columnName(column));
        values.push_back(startValue(column));
    }
    std::string out;
    appendCsvRecord(out, names);
    appendCsvRecord(out, {values.begin(), values.end()});
    return out;
}

}  // namespace vantor::schedule
