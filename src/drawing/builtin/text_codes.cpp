#include "drawing/builtin/text_codes.h"

#include <cctype>

namespace vantor::drawing {

DisplayText decodeControlCodes(const std::string& raw) {
    DisplayText out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw.compare(i, 2, "%%") != 0 || i + 2 >= raw.size()) {
            out.text += raw[i];
            continue;
        }
        const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(raw[i + 2])));
        switch (code) {
        case 'u': out.underlined = true; break;
        case 'o': out.overlined = true; break;
        case 'c': out.text += "\u2300"; break;
        case 'd': out.text += "\u00B0"; break;
        case 'p': out.text += "\u00B1"; break;
        case '%': out.text += '%'; break;
        default:
            // Not a code: shown as written.
            out.text += raw.substr(i, 3);
            break;
        }
        i += 2;
    }
    return out;
}

}  // namespace vantor::drawing
