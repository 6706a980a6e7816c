// A form's controls as the page left them and as the user set them, and
// the entry list, the default button and implicit submission HTML's form
// submission builds from them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/html/Document.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// A control of a form made by hand: an <input> of the type, a <select>
// ("select-one", "select-multiple") or a <textarea> ("textarea").
html::Document::Input control(const std::string& type, const std::string& name, const std::string& value = "") {
    html::Document::Input in;
    in.type = type;
    in.name = name;
    in.value = value;
    if (type.rfind("select", 0) == 0) {
        in.element = "select";
        in.multiple = type == "select-multiple";
    } else if (type == "textarea") {
        in.element = "textarea";
    }
    return in;
}
html::Document::Input checked(html::Document::Input in) {
    in.checked = true;
    return in;
}
html::Document::Input disabled(html::Document::Input in) {
    in.disabled = true;
    return in;
}
html::Document::Input withOptions(html::Document::Input in, std::vector<html::Document::Option> options) {
    in.options = std::move(options);
    return in;
}
html::Document::Option option(const std::string& value, bool selected = false, bool isDisabled = false) {
    return html::Document::Option{value, value, selected, isDisabled};
}
html::Document::Form formOf(std::vector<html::Document::Input> inputs) {
    return html::Document::Form{"https://example.test/f", "POST", std::move(inputs)};
}
Entries pageEntries(const html::Document::Form& form, std::optional<std::size_t> submitter = std::nullopt) {
    return form.entryList(form.initialState(), submitter);
}

// The example login form: one of every kind of control.
html::Document::Form everyKindOfControl() {
    return formOf({control("text", "u", "me"), control("checkbox", "remember", "1"),
                   checked(control("checkbox", "agree")), control("radio", "r", "a"),
                   checked(control("radio", "r", "b")), control("reset", "rs", "Reset"), control("button", "bt", "B"),
                   disabled(control("text", "dis", "d")),
                   withOptions(control("select-one", "region"), {option("us"), option("eu", true)}),
                   control("textarea", "note", "hi")});
}

TEST(WebFormEntryList, EachKindOfControlSendsWhatABrowserSends) {
    const auto form = everyKindOfControl();
    EXPECT_EQ(pageEntries(form), (Entries{{"u", "me"}, {"agree", "on"}, {"r", "b"}, {"region", "eu"}, {"note", "hi"}}));
    // As the user set them: text typed, boxes and radios changed, another
    // option chosen, the disabled field's state ignored.
    auto states = form.initialState();
    states[0].value = "typed";
    states[1].checked = true;
    states[2].checked = false;
    form.checkRadio(states, 3);
    states[7].value = "never";
    states[8].selected = {true, false};
    states[9].value = "two\nlines";
    EXPECT_EQ(form.entryList(states, std::nullopt),
              (Entries{{"u", "typed"}, {"remember", "1"}, {"r", "a"}, {"region", "us"}, {"note", "two\nlines"}}));
    // Controls without a state count as the page left them.
    states.resize(2);
    EXPECT_EQ(
        form.entryList(states, std::nullopt),
        (Entries{{"u", "typed"}, {"remember", "1"}, {"agree", "on"}, {"r", "b"}, {"region", "eu"}, {"note", "hi"}}));
}

TEST(WebFormEntryList, OfTheButtonsOnlyTheSubmitterGoesInItsPlace) {
    html::Document::Input pressable = control("submit", "b", "v");
    pressable.element = "button";
    pressable.label = "Press";
    const auto form = formOf({control("submit", "go", "Go"), control("text", "q", "x"), control("submit", "", "Other"),
                              control("reset", "rs", "Reset"), control("button", "bt", "B"), control("image", "pic"),
                              control("image", ""), pressable, disabled(control("submit", "off", "Off"))});
    const Entries field{{"q", "x"}};
    EXPECT_EQ(pageEntries(form), field);
    EXPECT_EQ(pageEntries(form, 0), (Entries{{"go", "Go"}, {"q", "x"}}));  // in tree order, not last
    EXPECT_EQ(pageEntries(form, 2), field);                                // unnamed
    EXPECT_EQ(pageEntries(form, 3), field);                                // a reset button never submits
    EXPECT_EQ(pageEntries(form, 4), field);                                // nor a plain button
    EXPECT_EQ(pageEntries(form, 5), (Entries{{"q", "x"}, {"pic.x", "0"}, {"pic.y", "0"}}));
    EXPECT_EQ(pageEntries(form, 6), (Entries{{"q", "x"}, {"x", "0"}, {"y", "0"}}));
    EXPECT_EQ(pageEntries(form, 7), (Entries{{"q", "x"}, {"b", "v"}}));
    EXPECT_EQ(pageEntries(form, 8), field);   // disabled
    EXPECT_EQ(pageEntries(form, 99), field);  // no such control
}

TEST(WebFormEntryList, ASelectSendsItsSelectedEnabledOptions) {
    const auto form = formOf({
        withOptions(control("select-one", "first"), {option("a", false, true), option("b"), option("c")}),
        withOptions(control("select-one", "last"), {option("a", true), option("b"), option("c", true)}),
        withOptions(control("select-multiple", "many"),
                    {option("a", true), option("b", true, true), option("c", true)}),
        withOptions(control("select-multiple", "none"), {option("a"), option("b")}),
        withOptions(control("select-one", "off"), {option("a", false, true), option("b", true, true)}),
        withOptions(control("select-one", "empty"), {}),
    });
    const auto states = form.initialState();
    // One choice: the first enabled option when none is selected, the last
    // selected when several are.
    EXPECT_EQ(states[0].selected, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(states[1].selected, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(states[3].selected, (std::vector<bool>{false, false}));  // several: none is none
    EXPECT_TRUE(states[5].selected.empty());
    EXPECT_EQ(form.entryList(states, std::nullopt),
              (Entries{{"first", "b"}, {"last", "c"}, {"many", "a"}, {"many", "c"}}));
    // A state that lost track of the options sends what it has.
    auto shrunk = states;
    shrunk[2].selected = {true};
    shrunk[1].selected.clear();
    EXPECT_EQ(form.entryList(shrunk, std::nullopt), (Entries{{"first", "b"}, {"many", "a"}}));
}

TEST(WebFormEntryList, HiddenFilesAndDisabledControlsAndLineBreaksInFields) {
    const auto form = formOf({control("hidden", "token", "t1"), control("file", "photo", "C:\\x.jpg"),
                              disabled(checked(control("checkbox", "c"))),
                              disabled(withOptions(control("select-one", "s"), {option("a", true)})),
                              disabled(control("textarea", "t", "x")), control("text", "line", "a\r\nb\nc"),
                              control("email", "mail", " anna@example.test \n"), control("textarea", "area", "a\nb"),
                              control("text", "", "unnamed")});
    auto states = form.initialState();
    EXPECT_EQ(states[5].value, "abc");  // a single-line field holds no line break
    EXPECT_EQ(states[6].value, "anna@example.test");
    EXPECT_EQ(states[7].value, "a\nb");
    states[0].value = "changed";  // a hidden field sends what the page set
    EXPECT_EQ(
        form.entryList(states, std::nullopt),
        (Entries{{"token", "t1"}, {"photo", ""}, {"line", "abc"}, {"mail", "anna@example.test"}, {"area", "a\nb"}}));
}

TEST(WebFormRadios, OneRadioOfAGroupIsChecked) {
    auto form =
        formOf({checked(control("radio", "r", "a")), checked(control("radio", "r", "b")),
                checked(control("radio", "other", "c")), checked(control("radio", "", "d")),
                checked(control("radio", "", "e")), control("checkbox", "r", "box"), control("radio", "R", "f")});
    auto states = form.initialState();
    // The last checked of a group wins; unnamed radios are groups of their own.
    const auto checks = [&] {
        std::vector<bool> out;
        for (const auto& s : states) out.push_back(s.checked);
        return out;
    };
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, true, true, true, false, false}));
    form.checkRadio(states, 0);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true, true, true, false, false}));
    form.checkRadio(states, 6);  // names are matched exactly
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true, true, true, false, true}));
    form.checkRadio(states, 5);  // a checkbox is no radio
    form.checkRadio(states, 42);
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, true, true, true, false, true}));
    EXPECT_EQ(form.entryList(states, std::nullopt), (Entries{{"r", "a"}, {"other", "c"}, {"R", "f"}}));

    // A page of very many checked radio buttons of one group is read in one
    // pass (not one per button), and the last stays checked.
    html::Document::Form many;
    many.inputs.assign(50000, checked(control("radio", "g", "v")));
    many.inputs.back().value = "last";
    EXPECT_EQ(pageEntries(many), (Entries{{"g", "last"}}));
}

TEST(WebFormImplicitSubmission, TheDefaultButtonOrALoneFieldSubmits) {
    auto form = formOf({control("text", "u"), control("reset", "rs"), control("button", "b"),
                        disabled(control("submit", "first")), control("submit", "second")});
    EXPECT_EQ(form.defaultButton(), 3u);  // the first submit button, enabled or not
    EXPECT_FALSE(form.allowsImplicitSubmission());
    form.inputs[3].disabled = false;
    EXPECT_TRUE(form.allowsImplicitSubmission());
    form.inputs[3] = control("image", "pic");
    EXPECT_EQ(form.defaultButton(), 3u);
    EXPECT_TRUE(
        formOf({control("text", "a"), control("password", "b"), control("submit", "")}).allowsImplicitSubmission());

    // Without a submit button: only when at most one field blocks it.
    const auto lone = formOf({control("text", "u"), control("checkbox", "c"), control("hidden", "h"),
                              control("textarea", "t"), withOptions(control("select-one", "s"), {option("a")}),
                              control("color", "k"), control("range", "n"), control("reset", "r")});
    EXPECT_FALSE(lone.defaultButton());
    EXPECT_TRUE(lone.allowsImplicitSubmission());
    EXPECT_TRUE(formOf({}).allowsImplicitSubmission());
    for (const char* second : {"password", "email", "number", "date", "datetime-local", "search", "tel", "url", "month",
                               "week", "time", "text", "an-unknown-type"}) {
        SCOPED_TRACE(second);
        auto two = lone;
        two.inputs.push_back(control(second, "second"));
        EXPECT_TRUE(two.inputs.back().blocksImplicitSubmission());
        EXPECT_FALSE(two.allowsImplicitSubmission());
    }
}

TEST(WebFormControls, WhatShowsAndWhatIsAButton) {
    for (const char* type :
         {"text", "password", "checkbox", "radio", "submit", "reset", "button", "select-one", "textarea", "email"})
        EXPECT_TRUE(control(type, "n").isVisible()) << type;
    for (const char* type : {"hidden", "file", "image"}) EXPECT_FALSE(control(type, "n").isVisible()) << type;
    for (const char* type : {"submit", "reset", "button", "image"}) EXPECT_TRUE(control(type, "n").isButton()) << type;
    for (const char* type : {"text", "checkbox", "select-one", "textarea"})
        EXPECT_FALSE(control(type, "n").isButton()) << type;
}

}  // namespace
