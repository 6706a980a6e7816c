#include <gtest/gtest.h>

#include "platform/net/PercentEncoding.h"
#include "platform/net/URL.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"

namespace {

TEST(URLTest, SplitsEveryPart) {
    auto u = net::URL::URLWithString("HTTPS://me:p%40ss@Example.COM:8443/a/b.json?x=1&y=2#top");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->scheme(), "https");
    EXPECT_EQ(u->user(), "me");
    EXPECT_EQ(u->password(), "p%40ss");
    EXPECT_EQ(u->host(), "example.com");
    EXPECT_EQ(u->port(), 8443);
    EXPECT_EQ(u->path(), "/a/b.json");
    EXPECT_EQ(u->query(), "x=1&y=2");
    EXPECT_EQ(u->fragment(), "top");
    EXPECT_EQ(u->stringWithoutQuery(), "HTTPS://me:p%40ss@Example.COM:8443/a/b.json");
    EXPECT_EQ(u->stringWithoutCredentials(), "HTTPS://Example.COM:8443/a/b.json?x=1&y=2#top");
    // The text stays as written.
    EXPECT_EQ(u->absoluteString(), "HTTPS://me:p%40ss@Example.COM:8443/a/b.json?x=1&y=2#top");
}

TEST(URLTest, DefaultsForHTTP) {
    auto u = net::URL::URLWithString("http://host");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->path(), "/");
    EXPECT_EQ(u->port(), 0);
    EXPECT_EQ(u->effectivePort(), 80);
    EXPECT_FALSE(u->hasQuery());
    EXPECT_EQ(net::URL("https://h/").effectivePort(), 443);
    // An empty query is still a query (a URL ending in "?").
    auto q = net::URL::URLWithString("http://host/p?");
    ASSERT_TRUE(q);
    EXPECT_TRUE(q->hasQuery());
    EXPECT_EQ(q->query(), "");
}

TEST(URLTest, CustomSchemesAndIPv6) {
    auto fb = net::URL::URLWithString("fb1234://authorize#access_token=abc&expires_in=0");
    ASSERT_TRUE(fb);
    EXPECT_EQ(fb->scheme(), "fb1234");
    EXPECT_EQ(fb->host(), "authorize");
    EXPECT_EQ(fb->fragment(), "access_token=abc&expires_in=0");
    auto v6 = net::URL::URLWithString("http://[::1]:8080/x");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host(), "[::1]");
    EXPECT_EQ(v6->port(), 8080);
    auto mail = net::URL::URLWithString("mailto:someone@example.com");
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->path(), "someone@example.com");
}

TEST(URLTest, RefusesWhatIsNotAURL) {
    EXPECT_FALSE(net::URL::URLWithString(""));
    EXPECT_FALSE(net::URL::URLWithString("no scheme here"));
    EXPECT_FALSE(net::URL::URLWithString("http://host/with space"));
    EXPECT_FALSE(net::URL::URLWithString("http://host/\xC3\xA9"));
    EXPECT_FALSE(net::URL::URLWithString("http://host/bad%zzescape"));
    EXPECT_FALSE(net::URL::URLWithString("http://host/cut%4"));
    EXPECT_FALSE(net::URL::URLWithString("http:///nohost"));
    EXPECT_FALSE(net::URL::URLWithString("http://host:99999/"));
    EXPECT_FALSE(net::URL::URLWithString("1http://host/"));
    EXPECT_FALSE(net::URL("http://a b").isValid());
}

// URLWithString reads with the resolver's parser; each way it differs from
// reading the text as a link is named here.
TEST(URLTest, ReadsWithTheResolversParserWhereTheyAgree) {
    for (const char* text : {"https://u:p@example.com:8443/a/b?q=1#f", "http://[::1]:8080/x", "fb1234://authorize#t=1",
                             "mailto:someone@example.com", "file:///etc/passwd", "http://127.0.0.1/"}) {
        ASSERT_EQ(net::URL::resolve(text, ""), text);
        const auto url = net::URL::URLWithString(text);
        ASSERT_TRUE(url) << text;
        EXPECT_EQ(url->absoluteString(), text);
    }
    // The parser's parts: hosts in their usual form, dot segments gone.
    const auto hosts = net::URL::URLWithString("http://0x7f.1/a/./b/../c");
    ASSERT_TRUE(hosts);
    EXPECT_EQ(hosts->host(), "127.0.0.1");
    EXPECT_EQ(hosts->path(), "/a/c");
    EXPECT_FALSE(net::URL::URLWithString("http://1.2.3.256/"));  // refused by the parser
}

TEST(URLTest, DiffersFromTheResolverWhereAURLKeepsItsString) {
    // The text stays as given, while the parts are the parser's.
    const auto kept = net::URL::URLWithString("HTTP://Example.COM:80/a/../b");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->absoluteString(), "HTTP://Example.COM:80/a/../b");
    EXPECT_EQ(net::URL::resolve("HTTP://Example.COM:80/a/../b", ""), "http://example.com/b");
    EXPECT_EQ(kept->host(), "example.com");
    EXPECT_EQ(kept->path(), "/b");
    EXPECT_EQ(kept->port(), 0);
    EXPECT_EQ(kept->effectivePort(), 80);
    // What the parser escapes or drops is refused; and so is a web address
    // whose host does not follow exactly two slashes, and a relative text.
    struct Case {
        const char* text;
        const char* resolved;  // what the parser makes of it
    };
    for (const Case& c :
         {Case{"http://h/a b", "http://h/a%20b"}, Case{"http://h/a^b", "http://h/a%5Eb"},
          Case{"http://h/%zz", "http://h/%25zz"}, Case{"http://h/\xC3\xA9", "http://h/%C3%A9"},
          Case{" http://h/", "http://h/"}, Case{"http://h/a\\b", "http://h/a/b"}, Case{"http:x", "http://x/"},
          Case{"http:/x", "http://x/"}, Case{"http:///x", "http://x/"}, Case{"https:\\\\x", "https://x/"}}) {
        EXPECT_EQ(net::URL::resolve(c.text, ""), c.resolved) << c.text;
        EXPECT_FALSE(net::URL::URLWithString(c.text)) << c.text;
    }
    EXPECT_EQ(net::URL::resolve("a/b", "http://h/"), "http://h/a/b");
    EXPECT_FALSE(net::URL::URLWithString("a/b"));
}

// Links on a page resolved as a browser resolves them; the differential
// test compares many more with a browser's parser.
TEST(URLResolveTest, BlanksAroundALinkAndBreaksInsideItAreIgnored) {
    const std::string page = "http://example.com/a/b?q#f";
    EXPECT_EQ(net::URL::resolve(" http://other.org/x ", page), "http://other.org/x");
    EXPECT_EQ(net::URL::resolve("\n\t http://oth\ner.org/\tx\r\n", page), "http://other.org/x");
    EXPECT_EQ(net::URL::resolve("\x01\x1f c\nd.html \x00", page), "http://example.com/a/cd.html");
    EXPECT_EQ(net::URL::resolve("java\nscript:alert(1)", page), "javascript:alert(1)");
    // A blank inside is escaped, not dropped.
    EXPECT_EQ(net::URL::resolve("my page.html", page), "http://example.com/a/my%20page.html");
}

TEST(URLResolveTest, RelativeFormsAgainstThePage) {
    const std::string page = "https://u:p@Example.COM:8443/a/b/c?q=1#f";
    EXPECT_EQ(net::URL::resolve("", page), "https://u:p@example.com:8443/a/b/c?q=1");
    EXPECT_EQ(net::URL::resolve("#top", page), "https://u:p@example.com:8443/a/b/c?q=1#top");
    EXPECT_EQ(net::URL::resolve("?x", page), "https://u:p@example.com:8443/a/b/c?x");
    EXPECT_EQ(net::URL::resolve("../../d", page), "https://u:p@example.com:8443/d");
    EXPECT_EQ(net::URL::resolve("./%2e%2E/../../e", page), "https://u:p@example.com:8443/e");
    EXPECT_EQ(net::URL::resolve("\\\\other.org\\x", page), "https://other.org/x");
    EXPECT_EQ(net::URL::resolve("//other.org:443", page), "https://other.org/");
    EXPECT_EQ(net::URL::resolve("HTTP://[0:0::1]:80/", page), "http://[::1]/");
    EXPECT_EQ(net::URL::resolve("http://0x7f.1/", page), "http://127.0.0.1/");
    EXPECT_EQ(net::URL::resolve("http://B\xC3\xBC"
                                "cher.de/",
                                page),
              "http://xn--bcher-kva.de/");
}

TEST(URLResolveTest, WhatNetURLRefusesIsEscapedSoThatItTakesTheResult) {
    const std::string page = "http://example.com/";
    const auto out = net::URL::resolve("/p^|`{}\"<>%zz?q^|`{}\\'%4#f^|{}\\%", page);
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, "http://example.com/p%5E%7C%60%7B%7D%22%3C%3E%25zz?q%5E%7C%60%7B%7D%5C%27%254#f%5E%7C%7B%7D%5C%25");
    const auto url = net::URL::URLWithString(*out);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), "example.com");
    EXPECT_EQ(url->path(), "/p%5E%7C%60%7B%7D%22%3C%3E%25zz");
    EXPECT_EQ(url->query(), "q%5E%7C%60%7B%7D%5C%27%254");
}

TEST(URLResolveTest, LinksTheParserRefusesLeadNowhere) {
    const std::string page = "http://example.com/a";
    for (const char* href : {"http://1.2.3.256/", "http://[::1", "http://[1::2::3]/", "//a b/", "http://a:99999/",
                             "http://%zz/", "http://xn--a/", "https:", "http://u@/", "http://a{b}.com/"})
        EXPECT_FALSE(net::URL::resolve(href, page)) << href;
    // A relative link needs a page to stand on.
    EXPECT_FALSE(net::URL::resolve("x.html", ""));
    EXPECT_FALSE(net::URL::resolve("x.html", "mailto:a@b.c"));
    EXPECT_EQ(net::URL::resolve("http://a.com", ""), "http://a.com/");
}

TEST(URLResolveTest, LongLinksTakeTimeInProportion) {
    // Each is a pattern that a careless parser walks again and again.
    std::string dots;
    for (int i = 0; i < 200000; ++i) dots += "../";
    EXPECT_EQ(net::URL::resolve(dots + "x", "http://a.com/b/c"), "http://a.com/x");
    std::string escapedAts;
    for (int i = 1; i < 300000; ++i) escapedAts += "%40";
    EXPECT_EQ(net::URL::resolve("http://" + std::string(300000, '@') + "h/", "http://a.com/"),
              "http://" + escapedAts + "@h/");
    std::string users = "http://";
    for (int i = 0; i < 100000; ++i) users += "a:";
    const auto many = net::URL::resolve(users + "@h/", "http://a.com/");
    ASSERT_TRUE(many);
    EXPECT_EQ(many->substr(many->size() - 3), "@h/");
}

TEST(PercentEncodingTest, UnreservedKeepsOnlyLettersDigitsAndFour) {
    EXPECT_EQ(net::percentEncodeUnreserved("aZ09-._~"), "aZ09-._~");
    EXPECT_EQ(net::percentEncodeUnreserved("a+b&c=d e#?/"), "a%2Bb%26c%3Dd%20e%23%3F%2F");
    EXPECT_EQ(net::percentEncodeUnreserved("!*'();:@$,[]%"), "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D%25");
    EXPECT_EQ(net::percentEncodeUnreserved("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(net::percentEncodeUnreserved(""), "");
}

TEST(PercentEncodingTest, EachNamedSetEscapesWhatItsStandardSays) {
    using net::EncodeSet;
    struct Case {
        EncodeSet set;
        const char* in;
        const char* out;
    };
    for (const Case& c : {
             Case{EncodeSet::C0Control, "\x01\x7F ~\xC3\xA9", "%01%7F ~%C3%A9"},
             Case{EncodeSet::Fragment, " \"<>`#^", "%20%22%3C%3E%60#^"},
             Case{EncodeSet::Query, " \"#<>'^`", "%20%22%23%3C%3E'^`"},
             Case{EncodeSet::SpecialQuery, "'", "%27"},
             Case{EncodeSet::Path, "a b?^`{}#|", "a%20b%3F%5E%60%7B%7D%23|"},
             Case{EncodeSet::Userinfo, "a:b@c/[]|;=", "a%3Ab%40c%2F%5B%5D%7C%3B%3D"},
             Case{EncodeSet::Component, "$%&+,", "%24%25%26%2B%2C"},
             Case{EncodeSet::FormURLEncoded, "!'()~*-._", "%21%27%28%29%7E*-._"},
             Case{EncodeSet::Unreserved, "-._~!*", "-._~%21%2A"},
             Case{EncodeSet::AttrChar, "J\xC3\xB6rg's log!#$&+^`|~", "J%C3%B6rg%27s%20log!#$&+^`|~"},
             Case{EncodeSet::MailtoAddress, "a b,c&d?@!$'()*+;=", "a%20b%2Cc%26d%3F@!$'()*+;="},
         })
        EXPECT_EQ(net::percentEncode(c.in, c.set), c.out) << c.in;
    EXPECT_EQ(net::percentEncode("a b+c", EncodeSet::FormURLEncoded, true), "a+b%2Bc");
    // The one decoder keeps a "%" that starts no escape.
    EXPECT_EQ(net::percentDecode("%41%zz%4%"), "A%zz%4%");
}

TEST(PercentEncodingTest, URLEscapingLeavesDelimiters) {
    EXPECT_EQ(net::addingPercentEscapes("http://h/a b?q=1&r=\"x\"#f"), "http://h/a%20b?q=1&r=%22x%22#f");
    EXPECT_EQ(net::addingPercentEscapes("100%"), "100%25");
    EXPECT_EQ(net::addingPercentEscapes("a&b=c", "&="), "a%26b%3Dc");
    EXPECT_EQ(net::addingPercentEscapes("\xE2\x9C\x93"), "%E2%9C%93");
}

TEST(PercentEncodingTest, DecodingChecksEscapesAndUTF8) {
    EXPECT_EQ(net::replacingPercentEscapes("a%20b%2Bc+d"), "a b+c+d");
    EXPECT_EQ(net::replacingPercentEscapes("%C3%A9"), "\xC3\xA9");
    EXPECT_FALSE(net::replacingPercentEscapes("%C3"));        // cut UTF-8 sequence
    EXPECT_FALSE(net::replacingPercentEscapes("%ED%A0%80"));  // a surrogate
    EXPECT_FALSE(net::replacingPercentEscapes("%G1"));
    EXPECT_FALSE(net::replacingPercentEscapes("abc%2"));
    EXPECT_EQ(net::formDecode("a+b%21%zz"), "a b!%zz");
    // Round trip of arbitrary text.
    std::string text = "Grüße & ✓ = 100% + 😀";
    EXPECT_EQ(net::replacingPercentEscapes(net::percentEncodeUnreserved(text)), text);
}

TEST(URLRequestTest, HeaderNamesIgnoreCase) {
    net::URLRequest r(net::URL("http://h/"), net::CachePolicy::ReloadIgnoringLocalCacheData, 10);
    EXPECT_EQ(r.httpMethod(), "GET");
    EXPECT_EQ(r.timeoutInterval(), 10);
    r.setValue(std::string("text/plain"), "content-type");
    r.setValue(std::string("application/json"), "Content-Type");
    ASSERT_EQ(r.allHTTPHeaderFields().size(), 1u);
    EXPECT_EQ(r.valueForHTTPHeaderField("CONTENT-TYPE"), "application/json");
    r.addValue("a", "Accept");
    r.addValue("b", "accept");
    EXPECT_EQ(r.valueForHTTPHeaderField("Accept"), "a,b");
    r.setValue(std::nullopt, "ACCEPT");
    EXPECT_FALSE(r.valueForHTTPHeaderField("Accept"));
    r.setAllHTTPHeaderFields(std::map<std::string, std::string>{{"X-One", "1"}});
    EXPECT_EQ(r.allHTTPHeaderFields().size(), 1u);
    r.setHTTPBody(std::string_view("\xC3\xA9"));
    EXPECT_EQ(r.httpBody().size(), 2u);
    EXPECT_EQ(r.httpBodyString(), "\xC3\xA9");
}

TEST(URLResponseTest, ReadsContentTypeAndLength) {
    net::HeaderFields h{{"content-type", "Text/HTML; Charset=\"UTF-8\""}, {"Content-Length", "42"}};
    net::URLResponse r(net::URL("http://h/"), 404, h);
    EXPECT_EQ(r.statusCode(), 404);
    EXPECT_EQ(r.mimeType(), "text/html");
    EXPECT_EQ(r.textEncodingName(), "utf-8");
    EXPECT_EQ(r.expectedContentLength(), 42);
    EXPECT_EQ(r.valueForHeaderField("CONTENT-LENGTH"), "42");
    EXPECT_EQ(net::URLResponse().expectedContentLength(), -1);
    EXPECT_EQ(net::URLResponse::localizedStringForStatusCode(404), "not found");
    EXPECT_EQ(net::URLResponse::localizedStringForStatusCode(599), "server error");
}

}  // namespace
