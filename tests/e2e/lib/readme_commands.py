"""The commands a Markdown text gives the reader to run: the lines of its indented
code blocks (fenced blocks show screens, not commands) and its inline code spans,
each with the program it starts. As a program:

    readme_commands.py README.md "SECTION TITLE"

prints the code-block lines of that "## " section, one a line, in order."""
import re
import shlex
import sys

ASSIGNMENT = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*=")


def sections(text):
    """(title, lines) of every "## " section; the lines before the first have title None."""
    title, lines, found = None, [], []
    for line in text.split("\n"):
        if line.startswith("## "):
            found.append((title, lines))
            title, lines = line[3:].strip(), []
        else:
            lines.append(line)
    found.append((title, lines))
    return found


def code_lines(lines):
    """The lines of the indented code blocks (four blanks or more, after a blank line
    or another code line), without their indent."""
    result, fenced, previous_blank, in_block = [], False, True, False
    for line in lines:
        if line.lstrip().startswith("```"):
            fenced = not fenced
            in_block = False
            continue
        if fenced:
            continue
        if re.match(r"^ {4,}\S", line) and (previous_blank or in_block):
            result.append(line.strip())
            in_block = True
        elif line.strip():
            in_block = False
        previous_blank = not line.strip()
    return result


def inline_spans(lines):
    """The inline code spans outside code blocks and fences."""
    spans, fenced = [], False
    for line in lines:
        if line.lstrip().startswith("```"):
            fenced = not fenced
            continue
        if fenced or re.match(r"^ {4,}\S", line):
            continue
        spans += re.findall(r"`([^`]+)`", line)
    return spans


def program(command):
    """The program a command line starts: its first word after NAME=VALUE
    assignments; None when it cannot be split."""
    try:
        words = shlex.split(command)
    except ValueError:
        return None
    while words and ASSIGNMENT.match(words[0]):
        words.pop(0)
    return words[0] if words else None


def commands(text):
    """Every command of the text: its code-block lines and inline code spans."""
    found = []
    for _, lines in sections(text):
        found += code_lines(lines) + inline_spans(lines)
    return found


if __name__ == "__main__":
    path, title = sys.argv[1:3]
    with open(path) as f:
        matching = [lines for name, lines in sections(f.read()) if name == title]
    if not matching:
        sys.exit("no section \"%s\" in %s" % (title, path))
    print("\n".join(code_lines(matching[0])))
