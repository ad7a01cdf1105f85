// RTF of formatted notes: documents round-trip through the writer and the
// reader, what we write is read by an outside reader (unrtf) with the same
// words and styles, and broken or hostile input gives text, never a crash.
#include "core/Rtf.h"
#include "tests/support/Controles.h"

#include <QColor>
#include <QFont>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <gtest/gtest.h>

using namespace zov;

namespace {

// One stretch of text in a single style. An empty Police, a Points of 0 and an invalid Couleur
// mean "not set": Construire then leaves the property out of the format, and Relire gives the same
// values back when it is absent.
struct TxRun {
    QString Texte;
    bool Gras = false, Italique = false, Souligne = false;
    QString Police;
    double Points = 0;
    QColor Couleur; // invalid: the automatic colour
};

// A paragraph, which may have no runs at all; Puce makes it an item of a bulleted list.
struct TxPara {
    QVector<TxRun> Runs;
    Qt::Alignment Alignement = Qt::AlignLeft;
    bool Puce = false;
};

// Fills an empty document through one cursor, paragraph by paragraph, so that tests can state
// their notes as plain data.
void Construire(QTextDocument& d, const QVector<TxPara>& paras)
{
    QTextCursor c(&d);
    QTextList* liste = nullptr;
    for (int i = 0; i < paras.size(); ++i) {
        QTextBlockFormat bf;
        bf.setAlignment(paras[i].Alignement);
        // A new QTextDocument already holds one block. The first paragraph takes it over;
        // inserting a block here would leave an empty paragraph at the top.
        if (i == 0)
            c.setBlockFormat(bf);
        else
            c.insertBlock(bf, QTextCharFormat());
        // Neighbouring bulleted paragraphs join the same list, and a plain paragraph ends it.
        // QTextList::add returns nothing, hence the comma expression that yields the list again.
        if (paras[i].Puce)
            liste = liste ? (liste->add(c.block()), liste) : c.createList(QTextListFormat::ListDisc);
        else
            liste = nullptr;
        for (const TxRun& r : paras[i].Runs) {
            QTextCharFormat f;
            if (r.Gras)
                f.setFontWeight(QFont::Bold);
            f.setFontItalic(r.Italique);
            f.setFontUnderline(r.Souligne);
            if (!r.Police.isEmpty())
                f.setFontFamilies({r.Police});
            // Qt expects a positive point size, so 0 is never passed on.
            if (r.Points > 0)
                f.setFontPointSize(r.Points);
            if (r.Couleur.isValid())
                f.setForeground(r.Couleur);
            c.insertText(r.Texte, f);
        }
    }
}

// The document as paragraphs of runs, adjacent equal runs merged.
QVector<TxPara> Relire(const QTextDocument& d)
{
    // Walks the blocks and their fragments. Two documents can cut the same text into different
    // fragments, so without the merge below equal notes could compare as different.
    QVector<TxPara> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) {
        TxPara p;
        p.Alignement = b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (p.Alignement == Qt::AlignLeading)
            p.Alignement = Qt::AlignLeft;
        p.Puce = b.textList() != nullptr;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            TxRun run;
            run.Texte = it.fragment().text();
            // A threshold and not an equality: DemiBold and anything heavier count as bold.
            run.Gras = f.fontWeight() >= QFont::DemiBold;
            run.Italique = f.fontItalic();
            run.Souligne = f.fontUnderline();
            const QStringList familles = f.fontFamilies().toStringList();
            run.Police = familles.isEmpty() ? QString() : familles.first();
            // The property is tested first, so a size that was never set reads as 0, as in TxRun.
            run.Points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : 0;
            // Without a foreground brush the colour stays invalid, which keeps "automatic" apart
            // from an explicit black.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                run.Couleur = f.foreground().color();
            auto meme = [&](const TxRun& a) {
                return a.Gras == run.Gras && a.Italique == run.Italique && a.Souligne == run.Souligne &&
                       a.Police == run.Police && a.Points == run.Points && a.Couleur == run.Couleur;
            };
            if (!p.Runs.isEmpty() && meme(p.Runs.back()))
                p.Runs.back().Texte += run.Texte;
            else
                p.Runs << run;
        }
        r << p;
    }
    return r;
}

// Gives one line for each paragraph, so that a failed comparison prints something readable. A
// left-aligned bold run "moteur" with nothing else set gives "[1]<b  0 auto>moteur", 1 being the
// value of Qt::AlignLeft.
QString DecrireRtf(const QVector<TxPara>& paras)
{
    QString s;
    for (const TxPara& p : paras) {
        s += QStringLiteral("[%1%2]").arg(int(p.Alignement)).arg(p.Puce ? QStringLiteral(" puce") : QString());
        // The text goes in with the last call to arg, so a "%1" inside a note is not taken for a
        // placeholder.
        for (const TxRun& r : p.Runs)
            s += QStringLiteral("<%1%2%3 %4 %5 %6>%7")
                     .arg(r.Gras ? "b" : "", r.Italique ? "i" : "", r.Souligne ? "u" : "", r.Police)
                     .arg(r.Points)
                     .arg(r.Couleur.isValid() ? r.Couleur.name() : QStringLiteral("auto"), r.Texte);
        s += u'\n';
    }
    return s;
}

// Sample note with the awkward cases: braces and a backslash, which RTF uses as syntax, a tab, a
// line separator, an empty paragraph, two bullets in a row, and an emoji that takes two UTF-16
// units. The round trip and the mangled copies further down both start from it.
QVector<TxPara> ExempleRtf()
{
    const QColor rouge(0xC0, 0x20, 0x20), bleu(0x20, 0x60, 0xC0);
    return {
        {{{QStringLiteral("Vidange "), false, false, false, {}, 0, {}},
          {QStringLiteral("moteur"), true, false, false, {}, 0, {}},
          {QStringLiteral(" et filtre à huile, coût 12 € ; "), false, true, false, QStringLiteral("Arial"), 11, {}},
          {QStringLiteral("« garantie »"), false, false, true, {}, 0, rouge}},
         Qt::AlignLeft,
         false},
        {{{QStringLiteral("Centré\tavec tabulation"), false, false, false, QStringLiteral("Times New Roman"), 14, bleu}},
         Qt::AlignHCenter,
         false},
        {{{QStringLiteral("Pièces : plaquettes"), true, true, true, {}, 0, {}}}, Qt::AlignLeft, true},
        {{{QStringLiteral("disques {avant} \\ arrière"), false, false, false, {}, 0, {}}}, Qt::AlignLeft, true},
        {{}, Qt::AlignLeft, false},
        {{{QStringLiteral("À droite : Ω, 😀, œuvre, ÿ"), false, false, false, {}, 0, rouge}}, Qt::AlignRight, false},
        {{{QStringLiteral("Justifié\u2028ligne suivante"), false, false, false, {}, 0, {}}}, Qt::AlignJustify, false},
    };
}

TEST(Rtf, UnDocumentFaitLAllerRetour)
{
    QTextDocument d;
    Construire(d, ExempleRtf());
    const QString rtf = EcrireDocumentRtf(d);
    // Accents must therefore be written as escapes. The unrtf test relies on this when it saves
    // the note with toLatin1.
    for (QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << "7 bits seulement";
    EXPECT_TRUE(EstRtf(rtf));
    EXPECT_TRUE(rtf.contains(QLatin1String("{\\colortbl ;")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\pard")));
    EXPECT_TRUE(rtf.contains(QLatin1String("\\plain")));
    QTextDocument relu;
    LireDocumentRtf(rtf, relu);
    // Both sides go through Relire, so the comparison is between two documents and not with the
    // hand-written sample.
    EXPECT_EQ(DecrireRtf(Relire(relu)).toStdString(), DecrireRtf(Relire(d)).toStdString());
    // And once more: the writer's text is stable.
    EXPECT_EQ(EcrireDocumentRtf(relu), rtf);
}

// The case of the header is free, but it must start at the very first character: one leading space
// is enough to refuse it.
TEST(Rtf, EstRtfSansEgardALaCasse)
{
    EXPECT_TRUE(EstRtf(QStringLiteral("{\\RTF1\\ansi a}")));
    EXPECT_FALSE(EstRtf(QStringLiteral(" {\\rtf1 a}")));
    EXPECT_FALSE(EstRtf(QStringLiteral("Texte simple")));
}

// Paragraphs are joined by a newline, so "deux\n" in the cases below means two paragraphs, the
// second one empty.
QString TexteDuRtf(const QString& rtf)
{
    QTextDocument d;
    LireDocumentRtf(rtf, d);
    // Raw: no-break spaces and line separators as they are.
    return d.toRawText().replace(QChar(0x2029), u'\n');
}

TEST(Rtf, LectureDesFormesCourantes)
{
    struct Cas {
        const char* Rtf;
        const char* Texte;
    };
    const Cas cas[] = {
        // As a Windows rich edit writes it.
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1036{\\fonttbl{\\f0\\fnil\\fcharset0 Segoe UI;}}\r\n"
         "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n\\pard\\f0\\fs20 R\\'e9paration \\u8364? 12\\par\r\n"
         "Ligne 2\\line suite\\tab fin\\par\r\n}\r\n",
         "Réparation € 12\nLigne 2\u2028suite\tfin"},
        {"{\\rtf1 a{\\*\\inconnu cach\\'e9}b}", "ab"},
        {"{\\rtf1 {\\info{\\title Titre}{\\author X}}texte}", "texte"},
        {"{\\rtf1 {\\pict\\pngblip 89504e47}image}", "image"},
        {"{\\rtf1\\uc0 \\u233\\u-4 x}", "é\uFFFCx"},
        {"{\\rtf1\\uc2 \\u233\\'3f\\'3fz}", "éz"},
        {"{\\rtf1 \\{accolades\\} et \\\\}", "{accolades} et \\"},
        {"{\\rtf1 deux\\par\\par}", "deux\n"},
        {"{\\rtf1 {\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}puce\\par}", "puce"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt lien}}}", "lien"},
        {"{\\rtf1 a\\~b\\_c\\-d}", "a\u00A0b\u2011cd"},
        {"Texte simple, pas du RTF", "Texte simple, pas du RTF"},
    };
    // Both sides are compared as UTF-8 bytes, and the RTF source is printed to tell which case
    // failed.
    for (const Cas& c : cas)
        EXPECT_EQ(TexteDuRtf(QString::fromUtf8(c.Rtf)).toStdString(), std::string(c.Texte)) << c.Rtf;
}

TEST(Rtf, PucesAlignementsEtCouleursLues)
{
    QTextDocument d;
    // The colour table opens with an empty entry, the automatic colour, so blue is number 1. The
    // second bullet follows \par with no \pard between them and must stay in the same list; the
    // \pard before "trois" ends it.
    LireDocumentRtf(QStringLiteral("{\\rtf1{\\colortbl ;\\red0\\green0\\blue255;}\\pard\\qc\\cf1 bleu\\cf0 auto\\par"
                                   "\\pard{\\*\\pn\\pnlvlblt}un\\par{\\*\\pn\\pnlvlblt}deux\\par\\pard trois\\par}"),
                    d);
    const QVector<TxPara> p = Relire(d);
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].Alignement, Qt::AlignHCenter);
    // Stops here if the count is wrong, as the next lines index both runs.
    ASSERT_EQ(p[0].Runs.size(), 2);
    EXPECT_EQ(p[0].Runs[0].Couleur, QColor(0, 0, 255));
    EXPECT_FALSE(p[0].Runs[1].Couleur.isValid()) << "\\cf0: automatic colour";
    EXPECT_TRUE(p[1].Puce);
    EXPECT_TRUE(p[2].Puce);
    EXPECT_EQ(d.begin().next().textList(), d.begin().next().next().textList()) << "one list";
    EXPECT_FALSE(p[3].Puce);
}

// ----- Outside reader ---------------------------------------------------------

QString Entites(QString t)
{
    static const QHash<QString, QString> noms = {
        {"amp", "&"},     {"lt", "<"},      {"gt", ">"},      {"quot", "\""},   {"nbsp", "\u00A0"},
        {"eacute", "é"},  {"egrave", "è"},  {"ecirc", "ê"},   {"agrave", "à"},  {"ccedil", "ç"},
        {"euro", "€"},    {"laquo", "«"},   {"raquo", "»"},   {"ocirc", "ô"},   {"ucirc", "û"},
    };
    static const QRegularExpression re(QStringLiteral("&(#?[A-Za-z0-9]+);"));
    QString r;
    qsizetype dernier = 0;
    for (auto it = re.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        r += t.mid(dernier, m.capturedStart() - dernier);
        const QString n = m.captured(1);
        if (n.startsWith(u'#'))
            r += QChar(n.mid(1).toInt());
        else
            r += noms.value(n, QStringLiteral("?"));
        // Plain text between two entities is copied from here on; the return adds what follows the
        // last one.
        dernier = m.capturedEnd();
    }
    return r + t.mid(dernier);
}

// Words of an HTML body, each with the styles open around it.
struct TxMot {
    QString Mot;
    bool Gras, Italique, Souligne;
    bool operator==(const TxMot&) const = default;
};

// Small scanner for the HTML that unrtf writes. It keeps a word in progress and cuts it at white
// space and at tags, noting the styles open at that moment.
QVector<TxMot> MotsHtml(const QString& html)
{
    const qsizetype corps = html.indexOf(QLatin1String("<body"));
    QString t = html.mid(corps);
    QVector<TxMot> r;
    // Depths and not flags: with one <b> nested in another, the text stays bold until the outer
    // one closes.
    int b = 0, i = 0, u = 0;
    QString mot;
    auto finir = [&] {
        // Entities are decoded only once the word is cut, so a "&lt;" in the text cannot be
        // mistaken for the start of a tag.
        if (!mot.isEmpty())
            r.append({Entites(mot), b > 0, i > 0, u > 0});
        mot.clear();
    };
    for (qsizetype k = t.indexOf(u'>') + 1; k < t.size(); ++k) {
        if (t[k] == u'<') {
            const qsizetype fin = t.indexOf(u'>', k);
            const QString balise = t.mid(k + 1, fin - k - 1).toLower();
            // Must come before the counters change: the word just read belongs to the styles that
            // were open before this tag.
            finir();
            if (balise == u'b') ++b;
            else if (balise == QLatin1String("/b")) --b;
            else if (balise == u'i') ++i;
            else if (balise == QLatin1String("/i")) --i;
            else if (balise == u'u') ++u;
            else if (balise == QLatin1String("/u")) --u;
            k = fin;
            continue;
        }
        if (t[k].isSpace() || t[k] == u'\u00A0')
            finir();
        else
            mot += t[k];
    }
    // The last word may have no space or tag after it.
    finir();
    return r;
}

// Builds the expected list in the same form as MotsHtml. Words are also cut where a fragment ends,
// as a style change puts a tag there in the HTML.
QVector<TxMot> MotsDocument(const QTextDocument& d)
{
    QVector<TxMot> r;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (const QString& m : it.fragment().text().split(QRegularExpression(QStringLiteral("[\\s\u2028]+")),
                                                               Qt::SkipEmptyParts))
                r.append({m, f.fontWeight() >= QFont::DemiBold, f.fontItalic(), f.fontUnderline()});
        }
    return r;
}

// Without unrtf, the integration run fails the case and names the tool.
TEST(Rtf, SansUnrtfLIntegrationEchoue)
{
    // Reruns the unrtf case by its name, with a PATH where no program can be found. If that test
    // is renamed, this string must follow.
    QString sortie;
    EXPECT_EQ(zov::test::RelancerSousIntegration(QStringLiteral("Rtf.UnrtfLitLesMemesMotsEtStyles"),
                                                 {QStringLiteral("PATH=/nonexistent")}, sortie),
              1)
        << sortie.toStdString();
    EXPECT_TRUE(sortie.contains(QStringLiteral("outil de contrôle absent : unrtf"))) << sortie.toStdString();
}

TEST(Rtf, UnrtfLitLesMemesMotsEtStyles)
{
    EXIGER_PROGRAMME("unrtf");
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // Style changes fall on spaces, so no word is split by a tag. The plain "Pneus" after a
    // paragraph that is bold, italic and underlined shows whether a style leaks into the next one.
    QVector<TxPara> paras = {
        {{{QStringLiteral("Vidange "), false, false, false, {}, 0, {}},
          {QStringLiteral("moteur complète"), true, false, false, {}, 0, {}},
          {QStringLiteral(" et "), false, false, false, {}, 0, {}},
          {QStringLiteral("filtre à huile"), false, true, false, QStringLiteral("Arial"), 12, {}},
          {QStringLiteral(" contrôlé"), false, false, true, {}, 0, QColor(0xC0, 0x20, 0x20)}},
         Qt::AlignLeft,
         false},
        {{{QStringLiteral("Garantie"), true, true, true, {}, 0, {}}, {QStringLiteral(" 12 mois, 90 €"), false, false, false, {}, 0, {}}},
         Qt::AlignHCenter,
         false},
        {{{QStringLiteral("Pneus"), false, false, false, {}, 0, {}}}, Qt::AlignLeft, false},
    };
    QTextDocument d;
    Construire(d, paras);
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("note.rtf"));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Nothing is lost in toLatin1, as the writer's text is 7 bits.
    f.write(EcrireDocumentRtf(d).toLatin1());
    // Closed before unrtf starts, so that the whole note has been flushed to disk.
    f.close();
    QProcess p;
    p.start(unrtf, {QStringLiteral("--html"), fichier});
    ASSERT_TRUE(p.waitForFinished(20000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QVector<TxMot> lus = MotsHtml(html), attendus = MotsDocument(d);
    // The sizes must agree before the loop, which indexes both lists with the same i.
    ASSERT_EQ(lus.size(), attendus.size()) << html.toStdString();
    for (int i = 0; i < lus.size(); ++i) {
        EXPECT_EQ(lus[i].Mot.toStdString(), attendus[i].Mot.toStdString());
        EXPECT_EQ(lus[i].Gras, attendus[i].Gras) << attendus[i].Mot.toStdString();
        EXPECT_EQ(lus[i].Italique, attendus[i].Italique) << attendus[i].Mot.toStdString();
        EXPECT_EQ(lus[i].Souligne, attendus[i].Souligne) << attendus[i].Mot.toStdString();
    }
}

// ----- Hostile input -------------------------------------------------------------

TEST(Rtf, EntreesHostilesDonnentDuTexte)
{
    // Deep enough that a reader using one call for each nested group would risk exhausting the
    // stack.
    const int n = 100000;
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 ") + QString(n, u'{') + QStringLiteral("profond") + QString(n, u'}') + u'}'),
              QStringLiteral("profond"));
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 ") + QString(n, u'{') + QStringLiteral("jamais fermé")), QStringLiteral("jamais fermé"));
    // The announced length goes far beyond the text: everything left is skipped and "a" remains.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 a\\bin999999999999 xyz}")), QStringLiteral("a"));
    // The space ends the control word, then three raw characters, "{}\", are skipped. What is left
    // is a plain "b", not the bold command.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 a\\bin3 {}\\b}")), QStringLiteral("ab"));
    // A negative length skips nothing.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 a\\bin-5 b}")), QStringLiteral("ab"));
    // The input stops inside a control word, with its group still open; the text before it is
    // kept.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 coupé au milieu d'un mot\\fs")), QStringLiteral("coupé au milieu d'un mot"));
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 \\'")), QString());
    // "zz" is not a hexadecimal byte, so it stays as text.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 \\'zz}")), QStringLiteral("zz"));
    // The first brace closes the document and three are surplus, yet the text after them is still
    // read.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 }}}} fin}")), QStringLiteral(" fin"));
    // The number is out of range and gives no character, but its fallback "?" is still skipped.
    EXPECT_EQ(TexteDuRtf(QStringLiteral("{\\rtf1 \\u99999999999999999999?x\\fs99999999999999 y}")), QStringLiteral("xy"));

    // Seeded random bytes and cut or mangled copies of a real note.
    QTextDocument d;
    Construire(d, ExempleRtf());
    const QString modele = EcrireDocumentRtf(d);
    // A fixed seed makes a failing trial repeat identically.
    QRandomGenerator g(20260314);
    // Mostly characters that matter to RTF syntax, so that insertions often make or break control
    // words.
    const QString alphabet = QStringLiteral("{}\\'*abcdefuinpqrlt0123456789- ;\r\n\u00e9");
    for (int essai = 0; essai < 400; ++essai) {
        // Between one character and the whole note, never empty.
        QString t = modele.left(g.bounded(int(modele.size())) + 1);
        for (int k = g.bounded(20); k > 0; --k)
            t.insert(g.bounded(int(t.size()) + 1), alphabet[g.bounded(int(alphabet.size()))]);
        // One trial in four drops the cut copy for 500 random characters from 0 to 255. The header
        // in front keeps them from being taken as plain text.
        if (essai % 4 == 0) {
            t = QStringLiteral("{\\rtf1 ");
            for (int k = 0; k < 500; ++k)
                t += QChar(char16_t(g.bounded(256)));
        }
        QTextDocument r;
        LireDocumentRtf(t, r);
        // The document is then written out again, so the writer too meets whatever formats the
        // damaged text produced.
        EXPECT_GE(r.blockCount(), 1);
        (void)EcrireDocumentRtf(r);
    }
}

} // namespace
