#!/usr/bin/env python3
"""Builds one version of the help archive from the page sources.

    make_archive.py --layout small|large --pages DIR --pictures DIR --output FILE.chm [--chmcmd PATH]

The pictures folder holds the layout's own drawings (drawn at the width its browser box takes).

Page sources are UTF-8 HTML bodies whose first element is the <h1> title; the archive holds
them as complete GBK pages. A character GBK cannot hold stops the build rather than turning
into a question mark. Each <h2> gets an anchor and an index entry.
"""
import argparse
import html
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

# Shelves and page order of the table of contents; file names are the paths in the archive.
SHELVES = [
    ("知识", ["参考值", "头颅", "颈部", "胸部", "腹部", "外阴", "四肢", "体表", "妇科", "孕产"]),
    ("帮助", ["帮助首页", "物理连接", "软件使用", "技术支持", "其他软件"]),
]
TITLE = "Lumeso超声工作站使用帮助"

# What differs between the versions besides the pictures: the small layout's browser box is
# 944 pixels wide, the large one's 1212.
LAYOUTS = {
    "small": {"PAGE_FONT": "10pt", "TABLE_FONT": "9pt"},
    "large": {"PAGE_FONT": "11pt", "TABLE_FONT": "10pt"},
}

PAGE = """<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gbk">
<title>{title}</title>
<link rel="stylesheet" type="text/css" href="style.css">
</head>
<body>
{body}
</body>
</html>
"""

H1 = re.compile(r"<h1>(.*?)</h1>", re.S)
H2 = re.compile(r"<h2>(.*?)</h2>", re.S)
TAG = re.compile(r"<[^>]+>")


def fill(text, values):
    for key, value in values.items():
        text = text.replace(f"@{key}@", value)
    leftover = re.search(r"@[A-Z_]+@", text)
    if leftover:
        sys.exit(f"unknown placeholder {leftover.group(0)}")
    return text


def plain(fragment):
    return html.unescape(TAG.sub("", fragment)).strip()


def gbk(text, where):
    try:
        return text.encode("gbk")
    except UnicodeEncodeError as error:
        bad = text[error.start:error.end]
        sys.exit(f"{where}: {bad!r} has no GBK form")


def sitemap_entry(name, local):
    return (f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{html.escape(name)}">'
            f'<param name="Local" value="{html.escape(local)}"></OBJECT>\n')


def sitemap(body):
    return ('<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">\n<HTML><HEAD>'
            '<meta http-equiv="Content-Type" content="text/html; charset=utf-8"></HEAD><BODY>\n'
            '<OBJECT type="text/site properties"><param name="ImageType" value="Folder"></OBJECT>\n'
            f"<UL>\n{body}</UL>\n</BODY></HTML>\n")


def build(layout, pages_dir, pictures_dir, output, chmcmd):
    values = LAYOUTS[layout]
    with tempfile.TemporaryDirectory() as work_name:
        work = pathlib.Path(work_name)
        files, contents, index = [], "", []
        for shelf, names in SHELVES:
            contents += (f'<LI><OBJECT type="text/sitemap"><param name="Name" value="{shelf}"></OBJECT>\n<UL>\n')
            for name in names:
                source = (pages_dir / f"{name}.htm").read_text(encoding="utf-8")
                source = fill(source, values)
                title = plain(H1.search(source).group(1))
                counter = iter(range(1, 1000))

                def anchor(match):
                    number = next(counter)
                    index.append((plain(match.group(1)), f"{name}.htm#s{number}"))
                    return f'<h2><a name="s{number}"></a>{match.group(1)}</h2>'

                body = H2.sub(anchor, source)
                index.append((title, f"{name}.htm"))
                (work / f"{name}.htm").write_bytes(gbk(PAGE.format(title=html.escape(title), body=body), name))
                files.append(f"{name}.htm")
                contents += sitemap_entry(title, f"{name}.htm")
            contents += "</UL>\n"

        style = fill((pages_dir / "style.css.in").read_text(encoding="utf-8"), values)
        (work / "style.css").write_bytes(gbk(style, "style.css"))
        files.append("style.css")
        (work / "images").mkdir()
        for picture in sorted(pictures_dir.glob("*.png")):
            shutil.copyfile(picture, work / "images" / picture.name)
            files.append(f"images/{picture.name}")

        (work / "toc.hhc").write_text(sitemap(contents), encoding="utf-8")
        entries = "".join(sitemap_entry(k, local) for k, local in sorted(index, key=lambda e: gbk(e[0], "index")))
        (work / "index.hhk").write_text(sitemap(entries), encoding="utf-8")
        project = (
            "[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=archive.chm\nContents file=toc.hhc\n"
            "Index file=index.hhk\nDefault topic=帮助首页.htm\nDisplay compile progress=No\n"
            f"Language=0x804 Chinese (PRC)\nTitle={TITLE}\n\n[FILES]\n" + "\n".join(files) + "\n")
        (work / "project.hhp").write_text(project, encoding="utf-8")
        result = subprocess.run([chmcmd, "--no-html-scan", "project.hhp"], cwd=work, capture_output=True, text=True)
        if result.returncode != 0 or not (work / "archive.chm").exists():
            sys.exit(f"chmcmd failed:\n{result.stdout}{result.stderr}")
        output.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(work / "archive.chm", output)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--layout", choices=LAYOUTS, required=True)
    parser.add_argument("--pages", type=pathlib.Path, required=True)
    parser.add_argument("--pictures", type=pathlib.Path, required=True)
    parser.add_argument("--output", type=pathlib.Path, required=True)
    parser.add_argument("--chmcmd", default="chmcmd")
    args = parser.parse_args()
    build(args.layout, args.pages, args.pictures, args.output, args.chmcmd)


if __name__ == "__main__":
    main()
