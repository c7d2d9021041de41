/*
 * Checks a plug-in against tables of calls that it must refuse. Each table is read line by line; a
 * row for the plug-in in question is split into fields, its input tokens are turned into host
 * arrays, and the call is made and compared with the error that the row expects. Differences are
 * collected as text rather than thrown, so one bad row does not hide the next. A token that cannot
 * be understood throws std::invalid_argument, which becomes that row's problem.
 */
#include "refusals.hpp"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace testhost {

// Without extern, a const at namespace scope would be local to this file and could not refer to
// tables defined elsewhere.
extern const RefusalTable kRefusalTables[];
extern const std::size_t kRefusalTableCount;

namespace {

// Dropping \r as well lets a table with Windows line ends read the same. Text of nothing but
// blanks gives an empty string.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An empty part in the middle is kept, but one after a final separator is not: "a||b" gives three
// parts and "a|b|" two. Empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) parts.push_back(Trimmed(part));
    return parts;
}

// Runs of blanks count as one separator, so an empty inputs field means a call without inputs.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

[[noreturn]] void Malformed(const std::string& what) { throw std::invalid_argument(what); }

struct ClassName {
    const char* name;
    mxClassID classid;
};

constexpr ClassName kClassNames[] = {
    {"double", mxDOUBLE_CLASS}, {"single", mxSINGLE_CLASS}, {"logical", mxLOGICAL_CLASS},
    {"char", mxCHAR_CLASS},     {"int8", mxINT8_CLASS},     {"uint8", mxUINT8_CLASS},
    {"int16", mxINT16_CLASS},   {"uint16", mxUINT16_CLASS}, {"int32", mxINT32_CLASS},
    {"uint32", mxUINT32_CLASS}, {"int64", mxINT64_CLASS},   {"uint64", mxUINT64_CLASS},
    {"cell", mxCELL_CLASS},     {"struct", mxSTRUCT_CLASS}, {"function_handle", mxFUNCTION_CLASS}};

double Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so anything left over, as in "3x", is an
    // error. Empty text leaves nothing over and needs its own test.
    if (text.empty() || *end != '\0') Malformed("not a number or an array: " + text);
    return value;
}

// "5x5x5": the sizes joined by x.
std::vector<std::size_t> Dimensions(const std::string& text) {
    std::vector<std::size_t> dims;
    // The x is always a separator, never a hexadecimal prefix: "0x3000000000" is 0 by 3000000000.
    for (const std::string& size : Split(text, 'x')) {
        dims.push_back(static_cast<std::size_t>(std::strtoull(size.c_str(), nullptr, 10)));
    }
    return dims;
}

Array Make(const std::string& kind, const std::vector<std::size_t>& dims) {
    // A range or a diagonal matrix is a host value that a host can describe
    // without its elements; here, a double array of pages never touched.
    if (kind == "range" || kind == "eye") {
        if (dims.size() != 1) Malformed(kind + " has one size");
        // range[5] becomes 1 x 5 and eye[5] becomes 5 x 5.
        return wide(mxDOUBLE_CLASS, {kind == "range" ? 1 : dims[0], dims[0]});
    }
    if (kind == "sparse") {
        if (dims.size() != 2) Malformed("a sparse matrix has two dimensions");
        return sparse(dims[0], dims[1]);
    }
    if (kind == "complex") return wide(mxDOUBLE_CLASS, dims, mxCOMPLEX);
    for (const ClassName& c : kClassNames) {
        if (kind == c.name) return wide(c.classid, dims);
    }
    Malformed("no such class: " + kind);
}

// "[A,B,...]": a row of those doubles.
Array Row(const std::string& token) {
    if (token.back() != ']') Malformed("no ] in " + token);
    // The text between the brackets: "[1,2,3]" has 7 characters, of which the 5 from position 1
    // are kept. "[]" gives no numbers and so a 1 x 0 array.
    const std::vector<std::string> numbers = Split(token.substr(1, token.size() - 2), ',');
    Array a = wide(mxDOUBLE_CLASS, {1, numbers.size()});
    for (std::size_t k = 0; k < numbers.size(); ++k) data<double>(a.get())[k] = Number(numbers[k]);
    return a;
}

// A number is a double scalar; [A,B,...] a row of them; CLASS[DIMS] an array of zeros.
Array Input(const std::string& token) {
    const std::size_t open = token.find('[');
    if (open == std::string::npos) return scalar(Number(token));
    if (open == 0) return Row(token);
    if (token.back() != ']') Malformed("no ] in " + token);
    Array a =
        Make(token.substr(0, open), Dimensions(token.substr(open + 1, token.size() - open - 2)));
    if (!a) Malformed("no memory for " + token);
    return a;
}

// The problems of one row's call: empty when it was refused as the row says, else
// ", expected [...] ...: what happened".
std::string Check(const Plugin& plugin, const std::string& name,
                  const std::vector<std::string>& fields) {
    // Owns the arrays until the call has been compared. The raw pointers in arguments stay good
    // while this vector grows, since only the owners move, not the arrays.
    std::vector<Array> inputs;
    std::vector<const mxArray*> arguments;
    for (const std::string& token : Words(fields[2])) {
        inputs.push_back(Input(token));
        arguments.push_back(inputs.back().get());
    }
    // A count that is not a number makes std::stoi throw std::invalid_argument, reported like any
    // other malformed field.
    const CallResult r = plugin.call(std::stoi(fields[1]), arguments);

    const std::string identifier = name + ":" + fields[3];
    const std::string& message = fields[4];
    std::string problems;
    if (!r.raised) {
        problems += " succeeded;";
    } else if (r.identifier != identifier || r.message != message) {
        problems += " raised [" + r.identifier + "] " + r.message + ";";
    }
    // The log must match in full and in order, including the closing mexErrMsgIdAndTxt. A row
    // without the sixth field leaves the calls unchecked.
    if (fields.size() > 5 && r.calls != Words(fields[5])) {
        problems += " made the host calls";
        for (const std::string& call : r.calls) problems += " " + call;
        problems += ";";
    }
    // A refusal has to come before any allocation: memory taken and given back again is a problem
    // too.
    if (r.allocated()) problems += " took memory;";
    for (const Array& out : r.outputs) {
        if (out) problems += " set an output;";
    }
    if (r.leaked_blocks) problems += " left host memory behind;";
    if (problems.empty()) return "";
    return ", expected [" + identifier + "] " + message + ":" + problems;
}

// The problems of the rows of `name` in one table, each prefixed with its file and line.
void TableProblems(const Plugin& plugin, const std::string& name, const RefusalTable& table,
                   int& rows, std::vector<std::string>& problems) {
    std::istringstream text(table.text);
    int number = 0;
    for (std::string line; std::getline(text, line);) {
        // Blank lines and comments are counted as well, so that the number reported is the line in
        // the table's file.
        ++number;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = std::string(table.file) + " line " + std::to_string(number);
        const std::vector<std::string> fields = Split(line, '|');
        if (fields.size() != 5 && fields.size() != 6) {
            // Tested before the name is compared, so a malformed row is reported whichever plug-in
            // is being checked.
            problems.push_back(where + ": not 5 or 6 fields");
        } else if (fields[0] == name) {
            // Counted before the check, so a row that fails still shows that the plug-in has rows.
            ++rows;
            std::string problem;
            try {
                problem = Check(plugin, name, fields);
            } catch (const std::invalid_argument& e) {
                problem = std::string(": ") + e.what();
            }
            if (!problem.empty()) problems.push_back(where + problem);
        }
    }
}

}  // namespace

std::vector<std::string> refusal_problems(const Plugin& plugin, const std::string& name) {
    std::vector<std::string> problems;
    int rows = 0;
    for (std::size_t t = 0; t < kRefusalTableCount; ++t) {
        TableProblems(plugin, name, kRefusalTables[t], rows, problems);
    }
    // Without this, a misspelt name or a table left out would pass with nothing checked.
    if (rows == 0) problems.push_back("no rows for " + name);
    return problems;
}

}  // namespace testhost
