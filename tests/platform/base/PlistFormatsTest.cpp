// The XML reader and both writers, on what the differential test against
// another implementation does not generate: the XML forms other writers
// use, and the layout of what ours write.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/Value.h"

namespace {

using base::Array;
using base::Data;
using base::Dictionary;
using base::Value;

std::optional<Value> readXML(const std::string& text, std::string* error = nullptr) {
    return Value::fromPlist(Data(text.begin(), text.end()), error);
}

TEST(XMLPlistReader, ReadsTheFormsOtherWritersUse) {
    const std::string doctype =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">";
    const struct {
        std::string text;
        Value want;
    } cases[] = {
        {doctype + "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>",
         Value(Dictionary{{"a", 1}})},
        // No plist element: the value is the root.
        {"<dict><key>a</key><true/></dict>", Value(Dictionary{{"a", true}})},
        {"<plist><string>a&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</string></plist>",
         Value("a<>&'\"AB\xF0\x9F\x98\x80")},
        {"<plist><string>a<![CDATA[<b>&amp;]]>c<!-- d --><?pi x?>e</string></plist>", Value("a<b>&amp;ce")},
        // Line breaks in the text are line feeds; a character reference
        // keeps a carriage return.
        {"<plist><string>a\r\nb\rc&#13;</string></plist>", Value("a\nb\nc\r")},
        {"<plist><array><string/><data/><dict/><array/><true></true><false/></array></plist>",
         Value(Array{"", Data{}, Dictionary{}, Array{}, true, false})},
        {"<plist><array><real>+infinity</real><real>-inf</real><real> 1.5 </real><real>2</real>"
         "<real>-0.0</real><real>1e400</real></array></plist>",
         Value(Array{HUGE_VAL, -HUGE_VAL, 1.5, 2.0, -0.0, HUGE_VAL})},
        {"<plist><array><integer>0x1F</integer><integer> -7 </integer></array></plist>", Value(Array{31, -7})},
        {"<plist><data>\n\tAAEC\n\tAw==\n</data></plist>", Value(Data{0, 1, 2, 3})},
        // The document type's internal subset may hold '>' and brackets in quotes.
        {"<!DOCTYPE plist [<!ENTITY x \"a>]\">]><plist version='1.0' ><string>q</string></plist >", Value("q")},
        {"\xEF\xBB\xBF<plist><string>bom</string></plist>\n<!-- after -->\n", Value("bom")},
        // A key written twice keeps the last value.
        {"<plist><dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict></plist>",
         Value(Dictionary{{"a", 2}})},
    };
    for (const auto& c : cases) {
        std::string error;
        auto v = readXML(c.text, &error);
        ASSERT_TRUE(v) << c.text << ": " << error;
        EXPECT_EQ(*v, c.want) << c.text << " read as " << v->description();
    }
    auto zero = readXML("<plist><real>-0.0</real></plist>");
    EXPECT_TRUE(std::signbit(zero->doubleValue()));
}

TEST(XMLPlistReader, RefusesWhatIsNotAPropertyList) {
    for (const char* text :
         {"<plist></plist>", "<plist/>", "<plist><string>a</string><string>b</string></plist>",
          "<plist><string>a</string></plist>trailing", "<plist><string>&foo;</string></plist>",
          "<plist><string>&#0;</string></plist>", "<plist><string>&#xD800;</string></plist>",
          "<plist><string>a<b/></string></plist>", "<plist><dict><integer>1</integer></dict></plist>",
          "<plist><dict><key>a</key></dict></plist>", "<plist><array><key>a</key></array></plist>",
          "<plist><real>abc</real></plist>", "<plist><data>!!</data></plist>", "<plist><foo/></plist>",
          "<plist><true>x</true></plist>", "<plist><string>a</plist>", "<plist><string>a</strin></plist>",
          "<plist><strings>a</strings></plist>", "<plist><!-- open </plist>"}) {
        std::string error;
        EXPECT_FALSE(readXML(text, &error)) << text;
        EXPECT_EQ(error, "malformed XML property list") << text;
    }
}

TEST(PlistWriters, WriteTheLayoutReadersExpect) {
    const Value v(Dictionary{{"a", 0.1}, {"b", Array{}}, {"c", Data{0, 1}}, {"d", "x\r<&>"}, {"e", Value()}});
    EXPECT_EQ(v.toXMLPlist(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
              "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n"
              "<dict>\n"
              "\t<key>a</key>\n\t<real>0.1</real>\n"
              "\t<key>b</key>\n\t<array/>\n"
              "\t<key>c</key>\n\t<data>\n\tAAE=\n\t</data>\n"
              "\t<key>d</key>\n\t<string>x&#13;&lt;&amp;&gt;</string>\n"
              "</dict>\n"
              "</plist>\n");

    // Binary: the header, a dictionary of one key and one value, text
    // beyond ASCII in UTF-16, the offset table and the trailer.
    const Data bin = Value(Dictionary{{"k", "\xC3\xA9"}}).toBinaryPlist();
    const Data want{'b',  'p',  'l',  'i', 's', 't', '0', '0', 0xD1, 1, 2,  // {refs 1: refs 2}
                    0x51, 'k',                                              // "k"
                    0x61, 0x00, 0xE9,                                       // "é" in UTF-16
                    8,    11,   13,                                         // offsets
                    0,    0,    0,    0,   0,   0,   1,   1,                // offset and reference sizes
                    0,    0,    0,    0,   0,   0,   0,   3,                // objects
                    0,    0,    0,    0,   0,   0,   0,   0,                // top
                    0,    0,    0,    0,   0,   0,   0,   16};              // offset table
    EXPECT_EQ(bin, want);
}

}  // namespace
