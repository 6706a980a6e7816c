// Form submission as HTML's algorithm makes it: which form owns a control,
// where the submitter and <base> send it, and how each encoding writes the
// entries (a multipart body read back by python's email package).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <string>

#include "platform/html/FormSubmission.h"

using namespace std::string_literals;

namespace {

const std::string kPage = "http://127.0.0.1/dir/page";

// Each form as "ACTION[name name ...]", "-" for the controls without a form.
std::string ownersOf(const html::Document& page) {
    std::string out;
    for (const auto& form : page.forms) {
        out += (out.empty() ? "" : " ") + (form.formless ? "-"s : form.action.substr(16)) + "[";
        for (std::size_t i = 0; i < form.inputs.size(); ++i) out += (i ? " " : "") + form.inputs[i].name;
        out += "]";
    }
    return out;
}

// What the page's first form with the submitter (an input index) sends.
std::string sent(const std::string& html, std::optional<std::size_t> submitter = std::nullopt,
                 std::size_t formIndex = 0) {
    const auto page = html::Document::parse(html, kPage);
    if (formIndex >= page.forms.size()) return "(no form)";
    const auto& form = page.forms[formIndex];
    const auto submission =
        html::submitForm(form, submitter, form.entryList(form.initialState(), submitter), "BOUNDARY");
    if (!submission) return "(nothing)";
    return submission->method + " " + submission->url +
           (submission->contentType.empty() ? "" : " " + submission->contentType) +
           (submission->body.empty() ? "" : " " + submission->body);
}

TEST(FormOwner, TheFormAttributeNamesTheOwnerByIdWhereverTheControlIs) {
    const struct {
        const char* html;
        const char* owners;
    } cases[] = {
        // A lone field, and a field and a button outside any form: no owner.
        {"<input type=password name=pw>", "-[pw]"},
        {"<input type=password name=pw><input type=submit name=go>", "-[pw go]"},
        // Outside the form, before and after it, the form attribute owns.
        {"<input type=password name=pw form=login><form id=login action=/login><input name=u></form>"
         "<input name=late form=login>",
         "/login[pw u late]"},
        // No form of that id: no owner, even inside a form.
        {"<form id=login action=/login><input name=u><input name=stray form=nosuch></form>", "/login[u] -[stray]"},
        // The first element of the id decides: a div is no form.
        {"<div id=f></div><form id=f action=/f><input name=x form=f></form>", "/f[] -[x]"},
        {"<form id=a action=/a></form><form id=a action=/b><input name=x form=a></form>", "/a[x] /b[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        EXPECT_EQ(ownersOf(html::Document::parse(c.html, kPage)), c.owners);
    }
}

TEST(FormSubmission, ControlsWithoutAFormOwnerSendNothing) {
    EXPECT_EQ(sent("<input type=password name=pw value=TYPEDPW>"), "(nothing)");
    EXPECT_EQ(sent("<input type=password name=pw value=TYPEDPW><input type=submit>", 1), "(nothing)");
    EXPECT_EQ(sent("<form action=/in><input name=x form=nosuch value=1></form>", std::nullopt, 1), "(nothing)");
    EXPECT_EQ(sent("<form method=dialog action=/d><input name=q value=1></form>"), "(nothing)");
    EXPECT_EQ(sent("<form action=/d><input name=q value=1><button formmethod=DIALOG>x</button></form>", 1),
              "(nothing)");
}

TEST(FormSubmission, AGetReplacesTheActionsQueryAndKeepsItsFragment) {
    EXPECT_EQ(sent("<form action='/s#top'><input name=q value='a b'></form>"), "GET http://127.0.0.1/s?q=a+b#top");
    EXPECT_EQ(sent("<form action='/s?old=1#top'><input name=q value='a b'></form>"),
              "GET http://127.0.0.1/s?q=a+b#top");
    EXPECT_EQ(sent("<form action=/s></form>"), "GET http://127.0.0.1/s?");
    // No action: the page's own address.
    EXPECT_EQ(sent("<form method=post><input name=q value=1></form>"),
              "POST http://127.0.0.1/dir/page application/x-www-form-urlencoded q=1");
}

TEST(FormSubmission, TheSubmittersOwnActionMethodAndEncodingGoFirst) {
    const std::string page =
        "<form action=/form method=post><input name=u value=me>"
        "<input type=submit name=go value=Go formaction=/button formmethod=get>"
        "<button name=b value=1 formenctype=text/plain>T</button><input type=submit name=plain></form>";
    EXPECT_EQ(sent(page, 1), "GET http://127.0.0.1/button?u=me&go=Go");
    EXPECT_EQ(sent(page, 2), "POST http://127.0.0.1/form text/plain u=me\r\nb=1\r\n");
    EXPECT_EQ(sent(page, 3), "POST http://127.0.0.1/form application/x-www-form-urlencoded u=me&plain=");
    // Return presses the default button: the first submit button, with its formaction.
    const auto parsed = html::Document::parse(page, kPage);
    EXPECT_EQ(parsed.forms[0].defaultButton(), 1u);
    EXPECT_EQ(sent(page, parsed.forms[0].defaultButton()), "GET http://127.0.0.1/button?u=me&go=Go");
    // An empty formaction is the page's own address.
    EXPECT_EQ(sent("<form action=/f><input type=submit formaction=''></form>", 0), "GET http://127.0.0.1/dir/page?");
}

TEST(FormSubmission, EveryURLOfThePageResolvesAgainstTheFirstBase) {
    const auto page = html::Document::parse(
        "<a href=before>b</a><form action=act><input type=submit formaction=fa></form>"
        "<base href=/sub/><base href=http://other.test/><a href=after>a</a><a>no link</a>",
        kPage);
    EXPECT_EQ(page.baseURL, "http://127.0.0.1/sub/");
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[0].href, "http://127.0.0.1/sub/before");
    EXPECT_EQ(page.links[1].href, "http://127.0.0.1/sub/after");
    EXPECT_EQ(page.forms[0].action, "http://127.0.0.1/sub/act");
    EXPECT_EQ(*page.forms[0].inputs[0].submitter->formAction, "http://127.0.0.1/sub/fa");
    // A base that names a script or inline data is no base.
    EXPECT_EQ(html::Document::parse("<base href='javascript:x'><a href=y>y</a>", kPage).links[0].href,
              "http://127.0.0.1/dir/y");
}

TEST(FormSubmission, TextPlainWritesEachEntryOnALine) {
    EXPECT_EQ(html::textPlain({{"a b", "one\ntwo"}, {"c", "=&"}}), "a b=one\r\ntwo\r\nc==&\r\n");
}

// The multipart body as python's email package reads it: each part's name
// and value, one "name=value" line each (line breaks shown as \n).
std::string readByPythonEmail(const std::string& contentType, const std::string& body) {
    char path[] = "/tmp/tolvek-multipart-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) return "(no temporary file)";
    ::close(fd);
    std::ofstream(path, std::ios::binary) << "Content-Type: " << contentType << "\r\n\r\n" << body;
    const std::string command =
        "/usr/bin/python3 -c \"import sys, email, email.policy\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.HTTP)\n"
        "assert m.is_multipart() and not m.defects, m.defects\n"
        "for p in m.iter_parts():\n"
        "    v = p.get_payload(decode=True).decode()\n"
        "    print(p.get_param('name', header='content-disposition') + '=' + v.replace(chr(13), '').replace(chr(10), "
        "'|'))\n"
        "\" " +
        std::string(path) + " 2>&1";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        ::pclose(pipe);
    }
    std::remove(path);
    return out;
}

TEST(FormSubmission, AMultipartBodyIsReadBackByPythonsEmailPackage) {
    const std::string page =
        "<form action=/up method=post enctype=multipart/form-data><input name=user value='anna b'>"
        "<textarea name=note>two\nlines &amp; \"quotes\"</textarea><input name='caf\u00e9' value='\u00e9t\u00e9'>"
        "<input type=checkbox name=c checked></form>";
    const auto parsed = html::Document::parse(page, kPage);
    const auto& form = parsed.forms[0];
    const std::string boundary = html::multipartBoundary();
    const auto submission = html::submitForm(form, std::nullopt, form.entryList(form.initialState(), {}), boundary);
    ASSERT_TRUE(submission);
    EXPECT_EQ(submission->contentType, "multipart/form-data; boundary=" + boundary);
    EXPECT_EQ(submission->body.find("\r\n\r\ntwo\r\nlines"), submission->body.find("\r\n\r\ntwo"));
    EXPECT_EQ(readByPythonEmail(submission->contentType, submission->body),
              "user=anna b\nnote=two|lines & \"quotes\"\ncaf\u00e9=\u00e9t\u00e9\nc=on\n");
    // A name's quote and line break are escaped in its header.
    const std::string body = html::multipartFormData({{"a\"b\nc", "v"}}, "B");
    EXPECT_NE(body.find("name=\"a%22b%0D%0Ac\"\r\n\r\nv\r\n--B--"), std::string::npos) << body;
}

TEST(FormSubmission, AListBoxWithNoOptionSelectedSendsNothingADropDownItsFirst) {
    EXPECT_EQ(sent("<form action=/s><select name=l size=3><option>a<option>b</select></form>"),
              "GET http://127.0.0.1/s?");
    EXPECT_EQ(sent("<form action=/s><select name=m multiple><option>a</select></form>"), "GET http://127.0.0.1/s?");
    EXPECT_EQ(sent("<form action=/s><select name=d><option>a<option>b</select></form>"), "GET http://127.0.0.1/s?d=a");
    EXPECT_EQ(sent("<form action=/s><select name=l size=3><option>a<option selected>b</select></form>"),
              "GET http://127.0.0.1/s?l=b");
}

}  // namespace
