// differential_tool's "webpage" command: prints the page model of each page
// it is given as one JSON line, for the differential test that checks the
// page reader against an independent HTML parser (webpage_differential.py).
//
// Standard input holds records, each a line "<kind> <length>" and that many
// bytes: "page" (a page, read against the base address given as the first
// argument after the command), "resolve" (an address, answered as
// html::Document::resolve makes it against that base, so the script can
// compare the addresses a page writes) or "resolve-from" (a base, a NUL and
// an address: the address against that base, as the URLs of a page with a
// <base> resolve).
// Each page is read twice, at once and in slices of a few bytes, and the
// line says whether both readings agree.
#include <cstdio>
#include <iostream>
#include <string>

#include "DifferentialTool.h"
#include "platform/html/DocumentReader.h"

namespace {

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string boolean(bool b) { return b ? "true" : "false"; }

template <typename T, typename F>
std::string list(const T& items, F each) {
    std::string out = "[";
    for (const auto& item : items) {
        if (out.size() > 1) out += ",";
        out += each(item);
    }
    return out + "]";
}

std::string control(const html::Document::Input& in) {
    return "{\"element\":" + quoted(in.element) + ",\"type\":" + quoted(in.type) + ",\"name\":" + quoted(in.name) +
           ",\"value\":" + quoted(in.value) + ",\"id\":" + quoted(in.id) +
           ",\"placeholder\":" + quoted(in.placeholder) + ",\"checked\":" + boolean(in.checked) +
           ",\"disabled\":" + boolean(in.disabled) + ",\"multiple\":" + boolean(in.multiple) +
           ",\"label\":" + quoted(in.label) + ",\"formAction\":" +
           (in.submitter && in.submitter->formAction ? quoted(*in.submitter->formAction) : "null") +
           ",\"formMethod\":" + quoted(in.submitter ? in.submitter->formMethod : "") +
           ",\"formEnctype\":" + quoted(in.submitter ? in.submitter->formEnctype : "") + ",\"options\":" +
           list(in.options,
                [](const html::Document::Option& o) {
                    return "{\"value\":" + quoted(o.value) + ",\"label\":" + quoted(o.label) +
                           ",\"selected\":" + boolean(o.selected) + ",\"disabled\":" + boolean(o.disabled) + "}";
                }) +
           "}";
}

std::string model(const html::Document& page) {
    std::string ids = "[";
    for (const auto& [id, where] : page.elementsById) ids += (ids.size() > 1 ? "," : "") + quoted(id);
    ids += "]";
    return "{\"title\":" + quoted(page.title) + ",\"text\":" + quoted(page.text()) +
           ",\"links\":" + list(page.links, [](const html::Document::Link& l) { return quoted(l.href); }) +
           ",\"forms\":" +
           list(page.forms,
                [](const html::Document::Form& f) {
                    return "{\"action\":" + quoted(f.action) + ",\"method\":" + quoted(f.method) +
                           ",\"enctype\":" + quoted(f.enctype) + ",\"formless\":" + boolean(f.formless) +
                           ",\"inputs\":" + list(f.inputs, control) + "}";
                }) +
           ",\"ids\":" + ids + "}";
}

}  // namespace

int webpageModel(const std::string& base) {
    std::ios::sync_with_stdio(false);
    std::string header;
    std::size_t count = 0;
    while (std::getline(std::cin, header)) {
        const auto space = header.find(' ');
        if (space == std::string::npos) {
            std::cerr << "differential_tool webpage: a record must start with \"<kind> <length>\"\n";
            return 2;
        }
        const std::string kind = header.substr(0, space);
        const std::size_t length = std::stoul(header.substr(space + 1));
        std::string body(length, '\0');
        if (!std::cin.read(body.data(), static_cast<std::streamsize>(length))) {
            std::cerr << "differential_tool webpage: record " << count << " is cut short\n";
            return 2;
        }
        ++count;
        if (kind == "resolve") {
            std::cout << "{\"resolved\":" << quoted(html::Document::resolve(body, base)) << "}\n";
        } else if (kind == "resolve-from") {
            // "BASE\0HREF": the address against another base (a page's <base>).
            const auto nul = body.find('\0');
            const std::string from = nul == std::string::npos ? base : body.substr(0, nul);
            const std::string href = nul == std::string::npos ? body : body.substr(nul + 1);
            std::cout << "{\"resolved\":" << quoted(html::Document::resolve(href, from)) << "}\n";
        } else if (kind == "page") {
            const std::string whole = model(html::Document::parse(body, base));
            // Slices of 1 to 7 bytes, so that every state of the reader is
            // left and taken up again somewhere.
            html::DocumentReader reader(body, base);
            std::size_t slice = 1;
            while (!reader.read(slice)) slice = slice % 7 + 1;
            const std::string sliced = model(reader.take());
            std::cout << "{\"model\":" << whole << ",\"sliced_same\":" << boolean(whole == sliced) << "}\n";
        } else {
            std::cerr << "differential_tool webpage: unknown record kind " << kind << "\n";
            return 2;
        }
    }
    return 0;
}
