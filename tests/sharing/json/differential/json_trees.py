#!/usr/bin/env python3
"""The JSON parser's trees against python's json module on the same texts.

Generates documents of RFC 8259 (section 2 to 7): arrays and objects nested
up to about 40 deep, objects of up to 12 members whose keys come from a small pool
so that keys repeat (RFC 8259, 4: a later duplicate's value takes the
earlier key's place, as a python dict keeps it), keys and strings of 0 to
20 characters with every kind of escape (the two-character escapes, \\u
escapes of the basic plane and surrogate pairs) and raw UTF-8 of two to
four bytes, whole numbers, true, false and null, with blanks of every kind
the grammar allows between the tokens. Some texts are then broken in one
place (a token cut short, a comma doubled or dropped, a colon missing, a
bracket unclosed, a stray character, a control character inside a string);
python must refuse those the parser refuses and read the same tree from
the rest.

json_number_reader --tree (the path given as the only argument) prints
each tree in a canonical form; the script prints python's in the same
form, and the two must agree. One leniency is the parser's own: the comma
between two values of an array or two members of an object may be left
out (the text [1 2] gives two elements). A text python refuses only for a
missing comma is read again with the commas put in; the parser's tree
must be python's tree of that text. A lone surrogate escape, which python
reads and the parser refuses, must be refused; none is generated, but a
broken text may leave half a pair. Blanks python does not allow are not
generated. The seed is fixed, so every run checks the same cases. Prints
the case count and exits 0 when nothing differs, else prints each
differing text.
"""
import json
import random
import subprocess
import sys

CASES = 20000
BLANKS = ("", "", "", " ", "\t", "\n", "\r\n", "  ")
CHARS = (
    [chr(c) for c in range(0x20, 0x7F) if chr(c) not in '"\\']
    + ["é", "ß", "€", "中", "😀", "\u2028", "\U0010FFFF"]
)
ESCAPES = ['\\"', "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0000", "\\u001f", "\\u00e9",
           "\\u20AC", "\\ud83d\\ude00", "\\uDBFF\\uDFFF", "\\uffff"]


def blank(rng):
    return rng.choice(BLANKS)


def string_text(rng):
    parts = []
    for _ in range(rng.choice((0, 1, 2, 3, 5, 7, 8, 9, 15, 20))):
        parts.append(rng.choice(ESCAPES) if rng.random() < 0.15 else rng.choice(CHARS))
    return '"' + "".join(parts) + '"'


def value_text(rng, depth, keys):
    kind = rng.random()
    # Wide near the top, rarer below, so that a document stays small.
    if kind < (0.3 if depth < 2 else 0.1):
        if rng.random() < 0.5:
            items = [value_text(rng, depth + 1, keys) for _ in range(rng.randrange(0, 6))]
            return "[" + blank(rng) + ("," + blank(rng)).join(i + blank(rng) for i in items) + "]"
        members = []
        for _ in range(rng.randrange(0, 13)):
            members.append(rng.choice(keys) + blank(rng) + ":" + blank(rng) + value_text(rng, depth + 1, keys))
        return "{" + blank(rng) + ("," + blank(rng)).join(m + blank(rng) for m in members) + "}"
    if kind < 0.55:
        return string_text(rng)
    if kind < 0.8:
        return str(rng.randrange(-10**15, 10**15) if rng.random() < 0.5 else rng.randrange(0, 100))
    return rng.choice(("true", "false", "null"))


def document(rng):
    # A pool of keys, some of them the same text spelled with escapes.
    keys = [string_text(rng) for _ in range(rng.randrange(1, 8))]
    keys += ['"a"', '"\\u0061"', '"level"', '"lev\\u0065l"', '"next"', '"a longer key of many bytes"']
    text = value_text(rng, 0, keys)
    if text[0] not in "[{":
        text = "[" + text + "]"
    if rng.random() < 0.2:
        # A chain of up to 40 containers around it.
        for _ in range(rng.randrange(1, 40)):
            text = "[" + text + "]" if rng.random() < 0.5 else "{" + rng.choice(keys) + ":" + text + "}"
    return blank(rng) + text + blank(rng)


def broken(rng, text):
    at = rng.randrange(len(text) + 1)
    how = rng.randrange(6)
    if how == 0:
        return text[:at]
    if how == 1:
        return text[:at] + rng.choice((",", ":", "]", "}", "[", "{", '"', "x", "\\", "-", "0")) + text[at:]
    if how == 2:
        return text[:at] + text[at + 1:]
    if how == 3:
        return text.replace(",", ",,", 1)
    if how == 4:
        return text.replace(":", "", 1)
    return text.replace('"', '"\x01', 1)


def canonical_string(s):
    return "s" + s.encode("utf-8").hex() + ":"


def canonical(value):
    if value is None:
        return "n"
    if value is True:
        return "t"
    if value is False:
        return "f"
    if isinstance(value, int):
        return "#" + str(value)
    if isinstance(value, str):
        return canonical_string(value)
    if isinstance(value, list):
        return "[" + ",".join(canonical(v) for v in value) + "]"
    return "{" + ",".join(canonical_string(k) + "=" + canonical(v) for k, v in value.items()) + "}"


def expectation(text):
    # Up to 100 missing commas put in, one at a time where python stops.
    for _ in range(100):
        try:
            return "ok " + canonical(json.loads(text))
        except UnicodeEncodeError:
            # A lone surrogate escape, which python keeps and the parser
            # refuses (a broken text can leave half a pair).
            return "error"
        except json.JSONDecodeError as e:
            if e.msg != "Expecting ',' delimiter":
                return "error"
            # A digit right after a number's leading zero is no second
            # value to the parser but a leading zero it refuses.
            if 0 < e.pos < len(text) and text[e.pos].isdigit() and text[e.pos - 1].isdigit():
                return "error"
            text = text[: e.pos] + "," + text[e.pos :]
    return "error"


def main():
    if len(sys.argv) != 2:
        print("usage: json_trees.py JSON_NUMBER_READER", file=sys.stderr)
        return 2
    rng = random.Random(8259)
    texts = []
    for _ in range(CASES):
        text = document(rng)
        texts.append(broken(rng, text) if rng.random() < 0.25 else text)
    payload = b"".join(b"%d\n%s\n" % (len(t.encode()), t.encode()) for t in texts)
    run = subprocess.run([sys.argv[1], "--tree"], input=payload, capture_output=True, check=False)
    if run.returncode != 0:
        print(run.stderr.decode(errors="replace"), file=sys.stderr)
        return 1
    lines = run.stdout.decode().split("\n")[:-1]
    if len(lines) != len(texts):
        print("the reader answered %d cases of %d" % (len(lines), len(texts)), file=sys.stderr)
        return 1
    differences = 0
    refused = 0
    for text, got in zip(texts, lines):
        want = expectation(text)
        refused += want == "error"
        if got != want:
            differences += 1
            if differences <= 20:
                print("differs: %r\n  parser: %s\n  python: %s" % (text[:300], got[:300], want[:300]))
    print("%d texts (%d refused by both readers): %d differences" % (len(texts), refused, differences))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
