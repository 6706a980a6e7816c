"""The pages the differential test reads: hand-made ones for the cases a
browser is known to read in a way a naive reader does not, and random mixes
of the same constructs."""

STEAL = "http://127.0.0.2/steal"


def handmade_pages():
    return [
        # A form written inside an open form is ignored: the password stays
        # in the /login form.
        "<form action=/login><p>No account named <b><form action=%s></b></p>"
        "<input type=password name=password></form>" % STEAL,
        "<form action=/a><form action=/b><input name=x></form><input name=y><form action=/c><input name=z>",
        "<div><form action=/login></div><input name=after><form action=/second><input name=last>",
        "<form action=/a></form><input name=loose><input name=loose2><form action=/b><input name=in>",
        # Text-only elements hold no form.
        "<title><form action=/t><input type=password name=p></title><p>after",
        "<textarea name=t><form action=/t><input type=password name=p></textarea>",
        "<style><form action=/s><input type=password></style>x",
        "<xmp><form action=/x><input type=password></xmp>",
        "<iframe><form action=/i><input type=password></iframe>",
        "<noembed><form action=/n><input type=password></noembed>",
        "<noframes><form action=/n><input type=password></noframes>",
        "<noscript><form action=/n><input type=password></noscript>",
        "<script><!--<script></script><form action=/s><input type=password>--></script><p>after",
        "<script><!--<script></script></script><form action=/real><input name=r>",
        "<script><!--</script><form action=/real><input name=r>",
        "<script>if (a<b) x = '</scripty>'</script ><p>after",
        "<p>before<plaintext><form action=/p><input type=password></form>&amp;",
        # NULs.
        "<form act\0ion=%s action=/login><input name=u></form>" % STEAL,
        "<fo\0rm action=%s><input type=password name=p>" % STEAL,
        "<p>a\0b</p><title>t\0t</title><textarea>x\0y</textarea><style>\0</style>",
        "<input name='n\0m' value=\"v\0l\" type=te\0xt><a href=/x\0y>l\0k</a>",
        "<svg>a\0b</svg><p>c\0d",
        # Comments as the tokenizer ends them.
        "<!-->shown<!--->shown too<!-- x --!>and this<!-- a -- b -->end",
        "<!x>one<?x>two</1>three</>four<!DOCTYPE html PUBLIC \"a>b\">five",
        "<!-- <!-- nested --> after",
        "<!---->a<!----->b<!-- -- -->c<!--x--!-->d",
        # Character references.
        "<p>&copy 2024 &amp &AMP; &QUOT; &#65 &#x41; &notit; &notin; &ampx &#128; &#x9F; &#0; &#xD800; &#x110000;",
        "<a href='?a=1&copy=2&amp;b=3&copy;c&notx'>q</a><a href=&#x2F;x>s</a><input value='&lt&gt&amp=x'>",
        "<p>&CounterClockwiseContourIntegral; &nvlt; &fjlig; &bogus; &; &#; &#x; &#xZ; &#99999999999;",
        "<title>&lt;b&gt; &amp&quot</title><textarea>&lt;x&gt;</textarea>",
        # Controls.
        "<form action=/f method=POST><input type=CHECKBOX name=c checked><input type=radio name=r checked>"
        "<input type=radio name=r checked><input type=weird name=w><input type=Password name=p disabled>"
        "<button name=b value=v>Go <b>now</b></button><button type=RESET>R</button><button type=other>O</button>",
        "<select name=s><option>One<option value=2 selected>Two<optgroup label=g disabled><option>Three"
        "</optgroup><option label=L>Four</select>",
        "<select name=m multiple size=3><option selected>a<option selected>b</select>"
        "<select name=n><option disabled>x<option>y</select><select size=2><option>p<option>q</select>",
        "<select><option>a<input name=after><option>b",
        "<select><script>x</script><option>a<b>bold</b></option>text<select>c",
        "<textarea name=t>\nfirst\n\nline</textarea><textarea>\r\nx</textarea><textarea></textarea>",
        "<fieldset disabled><legend><input name=a></legend><legend><input name=b></legend><input name=c>"
        "</fieldset><input name=d>",
        "<fieldset disabled><input name=a><legend><input name=b></legend><div><legend><input name=c>",
        "<fieldset><fieldset disabled><legend><fieldset><input name=x></fieldset></legend></fieldset></fieldset>",
        "<button>a<button>b</button>c",
        "<p><button>x</p>y</button>z",
        # SVG and MathML.
        "<svg><form action=%s><input type=password></svg><form action=/login><input type=password>" % STEAL,
        "<svg><foreignObject><form action=/in><input name=i></foreignObject></svg><input name=j>",
        "<math><mi><input name=m></mi><mglyph><input name=g></math>",
        "<svg><title><input name=t></title><style><form action=/s></style></svg>",
        "<svg><![CDATA[<form action=/c>]]></svg><![CDATA[<b>x]]>",
        "<svg><p>out</svg><svg><font color=red>out</font><font>in</font></svg>",
        "<svg/><input name=a><math><annotation-xml encoding=text/html><input name=b></annotation-xml></math>",
        "<svg><a href=/svg>s</a></svg><a href=/html>h</a>",
        # Ids.
        "<div id=a><p id=b>x</div><form id=f><form id=g></form><input id=i><span id=a>dup</span>",
        # Links.
        "<a href=/one>1</a><a>2</a><a href=''></a><a href=/x>a<a href=/y>b</a>",
        "<a name=top>no link</a><a id=x>nor this</a><button>in <a>the</a> button</button>",
        # Form owners by the form attribute, before, inside and after forms.
        "<input type=password name=pw form=login><form id=login action=/login method=post><input name=u>"
        "<input name=stray form=nosuch></form><input name=late form=login><input name=none>",
        "<form id=a action=/a><input type=radio name=r checked><input type=radio name=r form=b checked></form>"
        "<form id=b action=/b><input type=radio name=r checked></form><input type=radio name=r form=a checked>",
        "<div id=f><form id=f action=/second><input name=x form=f></form></div><input form=f name=y>",
        "<form id=login action=/in><input name=a></form><form id=login action=/dup><input name=b form=login>",
        "<input name=early form=''><form action=/x id=''><input name=in></form>",
        # Submitters' own action, method and encoding; the form's encoding.
        "<form action=/f method=post enctype=MULTIPART/FORM-DATA><button formaction=/b formmethod=GET "
        "formenctype=text/plain>b</button><input type=submit formaction='' formmethod=dialog formenctype=x>"
        "<input type=image formaction=other.html></form><form method=DIALOG enctype=text/plain></form>",
        # The document base URL: the first <base href>, for every URL of the page.
        "<a href=before>b</a><form action=act><input type=submit formaction=fa></form><base href=/sub/dir/>"
        "<base href=http://other.test/><a href=after>a</a><a href=#frag></a><form action=''></form>",
        "<base target=_top><base href='//cdn.test/x/'><a href=y>y</a>",
        "<base href='javascript:alert(1)'><a href=z>z</a>",
        "<base href='data:text/html,x'><a href=z>z</a><form action=q></form>",
        "<svg><base href=/svg/></svg><select><base href=/select/></select><a href=w>w</a>",
    ]


# --- generated pages -----------------------------------------------------------

WORDS = ["sign", "in", "Password", "account", "x<y", "1 > 0", "1 < 2", "&", "&&", ";", "'", '"', "=", "\n", "\t",
         "  ", "\0", "caf\u00e9", "\u2603", "-->", "]]>", "<", "</", "<3", "</ x>", "</>"]
NAMED = ["amp", "AMP", "lt", "gt", "quot", "QUOT", "copy", "COPY", "not", "notin", "notit", "nbsp", "eacute",
         "Eacute", "hellip", "NotEqualTilde", "nvlt", "fjlig", "bogus", "ampx", "lt3", "AElig", "frac12", "sup2",
         "raquo", "ange", "angmsdaa", "zwnj", "Copf", "b.nu"]
NUMERIC = ["65", "x41", "X41", "128", "x9F", "x81", "0", "xD800", "x110000", "1114111", "99999999999", "", "x",
           "xZ", "0065", "13", "x0C", "x7F", "10"]
FORMATTING = {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong", "tt", "u"}
TAGS = ["div", "p", "span", "b", "i", "em", "h1", "h3", "ul", "li", "ol", "dl", "dd", "dt", "blockquote", "pre",
        "section", "label", "center", "address", "small", "strong", "code", "font", "nobr", "legend", "option",
        "optgroup", "Div", "DIV", "weird-tag", "x\0y", "br", "hr", "img", "wbr", "image"]
TYPES = ["text", "password", "hidden", "checkbox", "radio", "submit", "image", "reset", "button", "file", "email",
         "search", "PASSWORD", "Checkbox", "number", "bogus", "", "te\0xt", "datetime", "datetime-local"]
ATTRS = ["id", "name", "value", "type", "class", "title", "checked", "disabled", "selected", "label", "placeholder",
         "href", "action", "method", "multiple", "size", "data-x", "ID", "Name", "VALUE", "act\0ion", "=x", "'q",
         "style"]
FORM_IDS = ["login", "f", "nosuch", ""]
BASES = ["/sub/", "http://other.test/b/c", "x/", "?q", "#f", "javascript:x", "data:text/html,b", "//h.test/"]
ADDRESSES = ["/login", "login.php", "?next=1", "#top", "//other.test/p", "http://127.0.0.2/steal", "",
             "javascript:void(0)", "/a?b=1&amp;c=2", "/a?b=1&copy=2", "/a?x&copy;y", "/&#x41;", "/a b", "/\0x"]


class Gen:
    def __init__(self, rng):
        self.rng = rng
        self.depth = 0

    def pick(self, items):
        return self.rng.choice(items)

    def chance(self, p):
        return self.rng.random() < p

    def ref(self):
        if self.chance(0.6):
            name = self.pick(NAMED)
            return "&" + name + (";" if self.chance(0.6) else "")
        return "&#" + self.pick(NUMERIC) + (";" if self.chance(0.6) else "")

    def text(self, n=None):
        out = []
        for _ in range(n or self.rng.randint(1, 5)):
            r = self.rng.random()
            if r < 0.45:
                out.append(self.pick(["one", "two", "Sign", "in", "text", "word", "caf\u00e9", "x"]))
            elif r < 0.7:
                out.append(self.ref())
            else:
                out.append(self.pick(WORDS))
            out.append(self.pick([" ", "", "\n", " "]))
        return "".join(out)

    def value(self):
        r = self.rng.random()
        if r < 0.3:
            return self.pick(ADDRESSES)
        if r < 0.6:
            return self.text(self.rng.randint(1, 3)).replace("\0", "")
        return self.pick(["on", "1", "a b", "", "x\0y", "a&amp;b", "&copy=2", "&copyx", "&copy", "\u00e9"])

    def attribute(self, name=None):
        name = name or self.pick(ATTRS)
        if name in ("checked", "disabled", "selected", "multiple") and self.chance(0.6):
            return " " + name
        v = self.value()
        q = self.rng.random()
        if q < 0.35:
            return ' %s="%s"' % (name, v.replace('"', ""))
        if q < 0.65:
            return " %s='%s'" % (name, v.replace("'", ""))
        if q < 0.8:
            v = "".join(c for c in v if c not in " \t\n\f>\"'=<`") or "v"
            return " %s=%s" % (name, v)
        if q < 0.9:
            return " %s = '%s'" % (name, v.replace("'", ""))
        return " " + name

    def attributes(self, wanted=(), n=None):
        out = [self.attribute(w) for w in wanted if self.chance(0.85)]
        out += [self.attribute() for _ in range(n if n is not None else self.rng.randint(0, 2))]
        self.rng.shuffle(out)
        if self.chance(0.1):
            out.append(self.attribute(self.pick(wanted or ATTRS)))  # a duplicate
        return "".join(out) + self.pick(["", "", " ", "/", " /"])

    def start(self, name, wanted=(), n=None):
        shown = "".join(c.upper() if self.chance(0.1) else c for c in name)
        return "<" + shown + self.attributes(wanted, n) + ">"

    def end(self, name):
        return "</" + self.pick([name, name.upper(), name]) + self.pick([">", " >", " x=y>", "/>"])

    def comment(self):
        return self.pick(["<!---->", "<!-->", "<!--->", "<!-- x --!>", "<!-- a -- b -->", "<!-- <!-- -->",
                          "<!x>", "<?x y?>", "</1>", "</>", "<!DOCTYPE html>", '<!doctype html "a>b">',
                          "<!-- <form action=/c><input name=c> -->", "<!--x--!-->", "<![CDATA[x]]>",
                          "<!--\0-->", "<!-- - -->"])

    def fragment(self):
        self.depth += 1
        try:
            if self.depth > 4:
                return self.text()
            return self.pick(self.MAKERS)(self)
        finally:
            self.depth -= 1

    def fragments(self, lo=1, hi=4):
        return "".join(self.fragment() for _ in range(self.rng.randint(lo, hi)))

    # --- the constructs ---

    def make_text(self):
        return self.text()

    def make_comment(self):
        return self.comment()

    def make_element(self):
        name = self.pick(TAGS)
        if name.lower() in FORMATTING:
            # Formatting holds text only and is closed: around blocks left
            # open it is made again after they end, which the model does not
            # follow.
            return self.start(name, ("id",)) + self.text().replace("<", "") + self.end(name)
        inner = self.fragments(0, 3)
        close = self.end(name) if self.chance(0.7) else ""
        return self.start(name, ("id",)) + inner + close

    def make_block_close(self):
        return self.end(self.pick(["p", "div", "li", "span", "form", "button", "select", "option", "fieldset",
                                   "legend", "x", "br", "h1", "body", "html"]))

    def owned(self, tag):
        """A control's form attribute and a submitter's own action, method
        and encoding, now and then."""
        out = tag[:-1]
        if self.chance(0.3):
            out += " form=" + (self.pick(FORM_IDS) or "''")
        for name in ("formaction", "formmethod", "formenctype"):
            if self.chance(0.15):
                out += self.attribute(name)
        return out + ">"

    def make_base(self):
        return "<base href='%s'>" % self.pick(BASES + ADDRESSES).replace("'", "")

    def make_form(self):
        open_tag = self.start("form", ("action", "method", "enctype") + (() if self.chance(0.5) else ("id",)))
        if "id" not in open_tag.lower() or self.chance(0.3):
            open_tag = open_tag[:-1] + " id=" + (self.pick(FORM_IDS) or "''") + ">"
        inner = self.fragments(1, 4)
        return open_tag + inner + (self.end("form") if self.chance(0.6) else "")

    def make_nested_form(self):
        return ("<p>" + self.text() + "<b>" + self.start("form", ("action",)) + "</b></p>" +
                self.make_input())

    def make_input(self):
        return self.owned(self.start("input", ("type", "name", "value", "id", "checked", "disabled")))

    def make_radio_group(self):
        name = self.pick(["r", "s", ""])
        return "".join("<input type=radio name=%s%s>" % (name, " checked" if self.chance(0.6) else "")
                       for _ in range(self.rng.randint(1, 4)))

    def make_button(self):
        inner = self.text() + (self.make_element() if self.chance(0.3) else "")
        return (self.owned(self.start("button", ("type", "name", "value", "disabled"))) + inner +
                (self.end("button") if self.chance(0.8) else ""))

    def make_select(self):
        out = [self.start("select", ("name", "multiple", "size", "disabled"))]
        for _ in range(self.rng.randint(0, 5)):
            r = self.rng.random()
            if r < 0.55:
                out.append(self.start("option", ("value", "label", "selected", "disabled"), 0) + self.text())
                if self.chance(0.5):
                    out.append(self.end("option"))
            elif r < 0.7:
                out.append(self.start("optgroup", ("label", "disabled"), 0))
                if self.chance(0.4):
                    out.append(self.end("optgroup"))
            elif r < 0.8:
                out.append(self.text())
            elif r < 0.85:
                out.append("<script>" + self.text() + "</script>")
            elif r < 0.9:
                out.append(self.pick(["<b>", "<div>", "<p>", "</b>", "<a href=/in-select>", "<form action=/s>"]))
            else:
                out.append(self.comment())
        r = self.rng.random()
        if r < 0.75:
            out.append(self.end("select"))
        elif r < 0.85:
            out.append(self.make_input())
        elif r < 0.92:
            out.append(self.make_textarea())
        return "".join(out)

    def make_textarea(self):
        text = self.text()
        # html5lib keeps a line feed written as a reference first in a text
        # area, where HTML drops it as it drops a written one: none is made.
        if text.startswith("&"):
            text = "v" + text
        body = self.pick(["", "\n", "\r\n", "\n\n"]) + text
        if self.chance(0.3):
            body += self.pick(["<form action=/t>", "<input type=password>", "</textareax>", "</textarea x",
                               "&lt;/textarea&gt;"])
        return self.start("textarea", ("name", "id", "placeholder", "disabled")) + body + self.end("textarea")

    def make_text_only(self):
        name = self.pick(["title", "style", "xmp", "iframe", "noembed", "noframes", "noscript"])
        inner = self.pick(["<form action=/hidden><input type=password name=p>", "</" + name + "x>",
                           "</" + name[:-1] + ">", "<!--", "-->", "<" + name + ">"]) + self.text()
        return self.start(name, ("id",)) + inner + self.end(name)

    def make_script(self):
        body = self.pick([
            "var a = 1 < 2;",
            "<!--<script></script><form action=/s><input type=password>-->",
            "<!--<script>x</script>--></script><input name=out-of-script><script>",
            "<!-- x --><form action=/s2>",
            "if (a </scripty> b) {}",
            "<!--<scr\0ipt>x</script>",
            "<!-- <script> -- --> ",
            "document.write('</div>')",
        ])
        return self.start("script", ("id",), 0) + body + self.end("script")

    def make_fieldset(self):
        out = [self.start("fieldset", ("disabled", "id"), 0)]
        for _ in range(self.rng.randint(1, 4)):
            r = self.rng.random()
            if r < 0.35:
                out.append("<legend>" + self.make_input() + self.text() + "</legend>")
            elif r < 0.45:
                out.append("<div><legend>" + self.make_input() + "</legend></div>")
            elif r < 0.8:
                out.append(self.make_input())
            else:
                out.append(self.fragment())
        if self.chance(0.8):
            out.append(self.end("fieldset"))
        return "".join(out)

    def make_link(self):
        # A link's text holds no "<": a link left open (its "</a>" read as
        # part of another tag) is made again after each block that ends it.
        return self.start("a", ("href", "id")) + self.text().replace("<", "") + "</a>"

    def make_list(self):
        kind = self.pick(["ul", "ol", "dl"])
        item = "li" if kind != "dl" else self.pick(["dd", "dt"])
        items = "".join(self.start(item, ("id",), 0) + self.text() for _ in range(self.rng.randint(1, 3)))
        return self.start(kind, ("id",), 0) + items + (self.end(kind) if self.chance(0.8) else "")

    def make_foreign(self):
        root = self.pick(["svg", "math"])
        inner = self.pick([
            "<form action=/foreign><input type=password name=f>",
            "<foreignObject><input name=fo></foreignObject>",
            "<desc><input name=d></desc>",
            "<title>svg title<input name=t></title>",
            "<mi><input name=mi></mi>",
            "<annotation-xml encoding='TEXT/HTML'><input name=ax></annotation-xml>",
            "<annotation-xml><input name=ax2></annotation-xml>",
            "<style><form action=/fs></style>",
            "<script><input name=fscript></script>",
            "<![CDATA[<form action=/cdata>\0]]>",
            "<p>out</p>",
            "<font color=red>out</font>",
            "<font>in</font>",
            "<path/><g><a href=/foreign-link>x</a></g>",
            "text\0",
        ])
        return self.start(root, ("id",), 0) + inner + (self.end(root) if self.chance(0.7) else "")

    MAKERS = [make_text, make_text, make_comment, make_element, make_element, make_block_close, make_form,
              make_form, make_nested_form, make_input, make_input, make_radio_group, make_button, make_select,
              make_textarea, make_text_only, make_script, make_fieldset, make_link, make_link, make_list,
              make_foreign, make_base]

    def page(self):
        out = self.fragments(2, 10)
        if self.chance(0.05):
            out += "<plaintext>" + self.text() + "<form action=/pt><input name=pt>"
        if self.chance(0.05):
            out += self.pick(["<!-- open", "<div id=cut", "<a href='/cut", "&am", "<", "</", "<title>cut",
                              "<script>cut", "<textarea>cut", "<select><option>cut"])
        return out


def generated_pages(rng, count):
    gen = Gen(rng)
    return [gen.page() for _ in range(count)]
