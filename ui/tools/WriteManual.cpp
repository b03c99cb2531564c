// Writes the manual installed with the program: the README as one HTML page.
//   QT_QPA_PLATFORM=offscreen sorvane-write-manual README.md OUTPUT.html
// The README's pictures keep their relative addresses (docs/...); the build copies them beside
// the page.

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

// Qt writes a plain page: the text gets a comfortable measure in a wide browser, and code a
// fixed-width font (Qt names the generic family in quotes, which browsers take for a font's
// name). Qt writes each line of code as a block of its own, so the blocks get no padding.
constexpr const char* kPageStyle =
    "<style type=\"text/css\">\n"
    "body { max-width: 60em; margin: 1em auto; padding: 0 1em; }\n"
    "img { max-width: 100%; }\n"
    "pre { background: #f4f4f4; padding: 0 0.5em; }\n"
    "span[style*=\"monospace\"] { font-family: monospace !important; }\n"
    "</style>\n";

QString PageOf(const QByteArray& markdown) {
    QTextDocument document;
    document.setMarkdown(QString::fromUtf8(markdown), QTextDocument::MarkdownDialectGitHub);
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Sorvane"));
    QFont font(QStringLiteral("NanumGothic"), 11);
    font.setStyleHint(QFont::SansSerif);
    document.setDefaultFont(font);
    QString page = document.toHtml();
    page.replace(QStringLiteral("</head>"), QString::fromUtf8(kPageStyle) + "</head>");
    return page;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s README.md OUTPUT.html\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    QFile readme(QString::fromLocal8Bit(argv[1]));
    if (!readme.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QFile page(QString::fromLocal8Bit(argv[2]));
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        page.write(PageOf(readme.readAll()).toUtf8()) < 0 || !page.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
