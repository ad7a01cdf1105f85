#include "core/FichierTableau.h"

#include "core/Types.h"
#include "platform/rtl/Zip.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

namespace zov {

qint64 PlafondDecompresseTableau = qint64(256) << 20;

// ---------------------------------------------------------------------------
// The grid

QString TxTableauFichier::Cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= Lignes.size() || colonne < 0)
        return {};
    const QStringList& l = Lignes[ligne];
    return colonne < l.size() ? l[colonne] : QString();
}

bool TxTableauFichier::LigneVide(int ligne) const
{
    if (ligne < 0 || ligne >= Lignes.size())
        return true;
    for (const QString& cellule : Lignes[ligne]) {
        for (const QChar c : cellule) {
            if (c.unicode() > u' ' && !c.isSpace() && c.category() != QChar::Other_Control)
                return false;
        }
    }
    return true;
}

QString TxTableauFichier::LettreColonne(int colonne)
{
    QString lettres;
    for (qint64 n = qint64(colonne) + 1; n > 0; n = (n - 1) / 26)
        lettres.prepend(QChar(u'A' + int((n - 1) % 26)));
    return lettres;
}

namespace {

[[noreturn]] void Absent(const QString& chemin)
{
    throw EFichierTableau(QStringLiteral("Le fichier %1 n'existe pas.").arg(chemin));
}

void Terminer(TxTableauFichier& t, qsizetype nbLignes)
{
    t.Lignes.resize(nbLignes);
    t.Lignes.squeeze();
    t.NbColonnes = 0;
    for (const QStringList& l : std::as_const(t.Lignes))
        t.NbColonnes = std::max<int32_t>(t.NbColonnes, int32_t(l.size()));
}

// ---------------------------------------------------------------------------
// Text files

bool Utf8Valide(const QByteArray& b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int suite;
        if (c < 0x80)
            suite = 0;
        else if ((c & 0xE0) == 0xC0)
            suite = 1;
        else if ((c & 0xF0) == 0xE0)
            suite = 2;
        else if ((c & 0xF8) == 0xF0)
            suite = 3;
        else
            return false;
        if (i + suite >= n && suite > 0)
            return false;
        for (int k = 1; k <= suite; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        }
        i += 1 + suite;
    }
    return true;
}

} // namespace

QString DepuisWindows1252(const QByteArray& b)
{
    // 0x80 to 0x9F; the five unassigned bytes keep their C1 code.
    static constexpr char16_t Haut[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString s(b.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < b.size(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        d[i] = (c >= 0x80 && c < 0xA0) ? Haut[c - 0x80] : char16_t(c);
    }
    return s;
}

namespace {

QString DecoderTexte(const QByteArray& b)
{
    if (b.size() > 2 && b.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(b.constData() + 3, b.size() - 3);
    if (b.size() > 1 && b.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(QByteArrayView(b).sliced(2));
    if (b.size() > 1 && b.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(QByteArrayView(b).sliced(2));
    if (Utf8Valide(b))
        return QString::fromUtf8(b);
    return DepuisWindows1252(b);
}

QChar DevinerSeparateur(const QString& texte)
{
    for (const QStringView morceau : QStringView(texte).tokenize(u'\n')) {
        if (!morceau.contains(u';') && !morceau.contains(u'\t') && !morceau.contains(u','))
            continue;
        int pv = 0, tab = 0, virgule = 0;
        bool guillemets = false;
        for (const QChar c : morceau) {
            if (c == u'"')
                guillemets = !guillemets;
            else if (!guillemets && c == u';')
                ++pv;
            else if (!guillemets && c == u'\t')
                ++tab;
            else if (!guillemets && c == u',')
                ++virgule;
        }
        if (tab > pv && tab > virgule)
            return u'\t';
        if (virgule > pv && virgule > tab)
            return u',';
        return u';';
    }
    return u';';
}

TxTableauFichier LireTexte(const QString& chemin)
{
    QFile f(chemin);
    if (!f.exists())
        Absent(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Le fichier %1 ne s'ouvre pas : %2.").arg(chemin, f.errorString()));
    const QString texte = DecoderTexte(f.readAll());
    f.close();

    TxTableauFichier t;
    t.Format = QStringLiteral("csv");
    t.Separateur = DevinerSeparateur(texte);
    const QChar sep = t.Separateur;
    qsizetype nb = 0;
    t.Lignes.resize(16);
    QStringList ligne;
    QString cellule;
    bool dansGuillemets = false, commencee = false;
    auto fermerLigne = [&] {
        ligne << cellule;
        cellule.clear();
        if (nb == t.Lignes.size())
            t.Lignes.resize(nb * 2);
        t.Lignes[nb++] = std::move(ligne);
        ligne = QStringList();
        commencee = false;
    };
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (dansGuillemets) {
            if (c != u'"')
                cellule += c;
            else if (i + 1 < n && texte[i + 1] == u'"') {
                cellule += c;
                ++i;
            } else
                dansGuillemets = false;
        } else if (c == u'"' && cellule.isEmpty()) {
            dansGuillemets = true;
            commencee = true;
        } else if (c == sep) {
            ligne << cellule;
            cellule.clear();
            commencee = true;
        } else if (c == u'\r') {
            fermerLigne();
            if (i + 1 < n && texte[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            fermerLigne();
        } else {
            cellule += c;
            commencee = true;
        }
    }
    if (commencee || !cellule.isEmpty() || !ligne.isEmpty())
        fermerLigne();
    Terminer(t, nb);
    return t;
}

// ---------------------------------------------------------------------------
// Workbooks: the sheet's XML is scanned as bytes, without a document tree
// and without nesting state, so any input reads in one linear pass.

constexpr qsizetype Npos = -1;

qsizetype Trouver(const QByteArray& s, std::string_view motif, qsizetype depuis, qsizetype fin)
{
    if (depuis >= fin)
        return Npos;
    const std::string_view v(s.constData() + depuis, size_t(fin - depuis));
    const size_t p = v.find(motif);
    return p == std::string_view::npos ? Npos : depuis + qsizetype(p);
}

qsizetype TrouverCar(const QByteArray& s, char c, qsizetype depuis, qsizetype fin)
{
    return Trouver(s, std::string_view(&c, 1), depuis, fin);
}

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The start of the next element `nom` (as "<nom" then a blank, "/" or ">")
// in [depuis, fin).
qsizetype TrouverElement(const QByteArray& s, std::string_view ouvrant, qsizetype depuis, qsizetype fin)
{
    for (qsizetype p = Trouver(s, ouvrant, depuis, fin); p != Npos; p = Trouver(s, ouvrant, p + 1, fin)) {
        const qsizetype apres = p + qsizetype(ouvrant.size());
        if (apres >= fin)
            return Npos;
        const char c = s[apres];
        if (EstBlanc(c) || c == '/' || c == '>')
            return p;
    }
    return Npos;
}

QString DecoderEntites(const QString& texte)
{
    if (!texte.contains(u'&'))
        return texte;
    QString r;
    r.reserve(texte.size());
    const qsizetype n = texte.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texte[i];
        if (c != u'&') {
            r += c;
            continue;
        }
        qsizetype fin = Npos;
        for (qsizetype k = i + 1; k < n && k <= i + 10; ++k) {
            if (texte[k] == u';') {
                fin = k;
                break;
            }
        }
        if (fin == Npos) {
            r += c;
            continue;
        }
        const QStringView nom = QStringView(texte).sliced(i + 1, fin - i - 1);
        bool connu = true;
        if (nom == u"amp")
            r += u'&';
        else if (nom == u"lt")
            r += u'<';
        else if (nom == u"gt")
            r += u'>';
        else if (nom == u"quot")
            r += u'"';
        else if (nom == u"apos")
            r += u'\'';
        else if (nom.startsWith(u'#')) {
            const bool hexa = nom.size() > 1 && (nom[1] == u'x' || nom[1] == u'X');
            const QStringView chiffres = nom.sliced(hexa ? 2 : 1);
            bool ok = false;
            const uint code = chiffres.isEmpty() ? 0 : chiffres.toUInt(&ok, hexa ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF && !chiffres.startsWith(u'+') && !chiffres.startsWith(u'-')) {
                const char32_t u = code;
                r += QString::fromUcs4(&u, 1);
            } else
                connu = false;
        } else
            connu = false;
        if (!connu) {
            r += QStringView(texte).sliced(i, fin - i + 1);
        }
        i = fin;
    }
    return r;
}

QString Texte(const QByteArray& s, qsizetype debut, qsizetype fin)
{
    return DecoderEntites(QString::fromUtf8(s.constData() + debut, fin - debut));
}

// The joined texts of the `t` elements in [debut, fin).
QString TextesT(const QByteArray& s, qsizetype debut, qsizetype fin)
{
    QString r;
    qsizetype pos = debut;
    for (;;) {
        const qsizetype p = TrouverElement(s, "<t", pos, fin);
        if (p == Npos)
            break;
        const qsizetype gt = TrouverCar(s, '>', p + 2, fin);
        if (gt == Npos)
            break;
        if (s[gt - 1] == '/') {
            pos = gt + 1;
            continue;
        }
        const qsizetype f = Trouver(s, "</t>", gt + 1, fin);
        if (f == Npos)
            break;
        r += Texte(s, gt + 1, f);
        pos = f + 4;
    }
    return r;
}

// The value of attribute `nom` in the start tag [debut, fin); false without it.
bool Attribut(const QByteArray& s, qsizetype debut, qsizetype fin, std::string_view nom, QByteArray& valeur)
{
    for (qsizetype p = TrouverCar(s, nom[0], debut, fin); p != Npos; p = TrouverCar(s, nom[0], p + 1, fin)) {
        if (p == debut || !EstBlanc(s[p - 1]))
            continue;
        const qsizetype apres = p + qsizetype(nom.size());
        if (apres + 2 > fin || std::string_view(s.constData() + p, nom.size()) != nom || s[apres] != '='
            || s[apres + 1] != '"')
            continue;
        const qsizetype f = TrouverCar(s, '"', apres + 2, fin);
        if (f == Npos)
            return false;
        valeur = s.mid(apres + 2, f - apres - 2);
        return true;
    }
    return false;
}

// "B3" gives column 1, row 3. The numbers saturate just past what the
// reader accepts, so no reference overflows.
bool LireReference(const QByteArray& r, int& colonne, int& ligne)
{
    qsizetype i = 0;
    qint64 c = 0, l = 0;
    while (i < r.size() && ((r[i] >= 'A' && r[i] <= 'Z') || (r[i] >= 'a' && r[i] <= 'z'))) {
        c = std::min<qint64>(c * 26 + ((r[i] | 0x20) - 'a' + 1), 1000000);
        ++i;
    }
    if (i == 0 || i == r.size())
        return false;
    const qsizetype chiffres = i;
    while (i < r.size() && r[i] >= '0' && r[i] <= '9') {
        l = std::min<qint64>(l * 10 + (r[i] - '0'), 100000000);
        ++i;
    }
    if (i != r.size() || i == chiffres || l <= 0)
        return false;
    colonne = int(c - 1);
    ligne = int(l);
    return true;
}

bool LireEntree(const TxZipLecture& zip, const QString& entree, const QString& nom, QByteArray& octets)
{
    if (!zip.Lire(entree, octets, PlafondDecompresseTableau))
        throw EFichierTableau(
            QStringLiteral("Le classeur %1 est trop volumineux une fois décompressé : il n'est pas lu.").arg(nom));
    return true;
}

// A comparison that ignores the case of A to Z only.
bool AvantSansCasse(const QString& a, const QString& b)
{
    auto bas = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = bas(a[i].unicode()), y = bas(b[i].unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

TxTableauFichier LireClasseur(const QString& chemin)
{
    if (!QFile::exists(chemin))
        Absent(chemin);
    const QString nom = QFileInfo(chemin).fileName();
    std::unique_ptr<TxZipLecture> zip;
    try {
        zip = std::make_unique<TxZipLecture>(chemin);
    } catch (const EZip& e) {
        throw EFichierTableau(QStringLiteral("%1 n'est pas un classeur Excel (.xlsx) : %2").arg(nom, e.Message()));
    }
    QString entree = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!zip->Contient(entree)) {
        entree.clear();
        for (const QString& n : zip->Noms()) {
            if (n.startsWith(QLatin1String("xl/worksheets/sheet"), Qt::CaseInsensitive)
                && n.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)
                && (entree.isEmpty() || AvantSansCasse(n, entree)))
                entree = n;
        }
        if (entree.isEmpty())
            throw EFichierTableau(QStringLiteral("%1 n'a pas de feuille.").arg(nom));
    }
    QByteArray s;
    LireEntree(*zip, entree, nom, s);

    QStringList partages;
    const QString entreePartages = QStringLiteral("xl/sharedStrings.xml");
    if (zip->Contient(entreePartages)) {
        QByteArray p;
        LireEntree(*zip, entreePartages, nom, p);
        const qsizetype n = p.size();
        for (qsizetype pos = 0;;) {
            const qsizetype d = Trouver(p, "<si>", pos, n);
            if (d == Npos)
                break;
            const qsizetype f = Trouver(p, "</si>", d + 4, n);
            if (f == Npos)
                break;
            partages << TextesT(p, d + 4, f);
            pos = f + 5;
        }
    }
    zip.reset();

    TxTableauFichier t;
    t.Format = QStringLiteral("xlsx");
    qsizetype nb = 0; // rows up to the highest that received a cell
    const qsizetype n = s.size();
    QByteArray r, type;
    for (qsizetype pos = 0;;) {
        const qsizetype p = TrouverElement(s, "<c", pos, n);
        if (p == Npos)
            break;
        const qsizetype gt = TrouverCar(s, '>', p + 2, n);
        if (gt == Npos)
            break;
        const bool vide = s[gt - 1] == '/';
        qsizetype debutValeur = gt + 1, finValeur = gt + 1;
        if (vide)
            pos = gt + 1;
        else {
            finValeur = Trouver(s, "</c>", gt + 1, n);
            if (finValeur == Npos)
                break;
            pos = finValeur + 4;
        }
        int colonne = 0, ligne = 0;
        if (!Attribut(s, p, gt, "r", r) || !LireReference(r, colonne, ligne))
            continue;
        if (ligne > MaxLignesFichierTableau)
            throw EFichierTableau(
                QStringLiteral("Plus de %1 lignes : ce n'est pas un fichier de comptage.").arg(MaxLignesFichierTableau));
        if (vide || colonne >= 256)
            continue;
        if (!Attribut(s, p, gt, "t", type))
            type.clear();
        QString valeur;
        if (type == "inlineStr")
            valeur = TextesT(s, debutValeur, finValeur);
        else {
            const qsizetype v = Trouver(s, "<v>", debutValeur, finValeur);
            const qsizetype fv = v == Npos ? Npos : Trouver(s, "</v>", v + 3, finValeur);
            if (fv != Npos) {
                if (type == "s") {
                    const QByteArray index = s.mid(v + 3, fv - v - 3);
                    bool ok = !index.isEmpty()
                        && std::all_of(index.begin(), index.end(), [](char c) { return c >= '0' && c <= '9'; });
                    const qint64 k = ok ? index.toLongLong(&ok) : -1;
                    if (ok && k >= 0 && k < partages.size())
                        valeur = partages[k];
                } else
                    valeur = Texte(s, v + 3, fv);
            }
        }
        if (valeur.isEmpty())
            continue;
        const qsizetype i = ligne - 1;
        if (i >= t.Lignes.size())
            t.Lignes.resize(std::max<qsizetype>(i + 1, std::max<qsizetype>(16, t.Lignes.size() * 2)));
        QStringList& cellules = t.Lignes[i];
        if (colonne >= cellules.size())
            cellules.resize(colonne + 1);
        cellules[colonne] = valeur;
        nb = std::max(nb, i + 1);
    }
    Terminer(t, nb);
    return t;
}

QString Normaliser(const QString& texte)
{
    static const QString Accents = QStringLiteral("àâäéèêëîïôöùûüçÉÈÊÀÇÔÎ");
    static const QString Bases = QStringLiteral("aaaeeeeiioouuuceeeacoi");
    QString s = QLocale().toLower(Rogner(texte));
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        const qsizetype k = Accents.indexOf(c);
        if (k >= 0)
            c = Bases[k];
        else if (c == u'\u00A0')
            c = u' ';
        if (c == u' ' && r.endsWith(u' '))
            continue;
        r += c;
    }
    return Rogner(r);
}

} // namespace

TxTableauFichier LireFichierTableau(const QString& chemin)
{
    const QString suffixe = QFileInfo(chemin).suffix();
    if (suffixe.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return LireClasseur(chemin);
    if (suffixe.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        throw EFichierTableau(QStringLiteral(
            "Le format .xls (ancien Excel) n'est pas lu : enregistrez le fichier en .xlsx ou en CSV."));
    return LireTexte(chemin);
}

bool EssayerNombre(const QString& texte, double& valeur)
{
    valeur = 0;
    QString s = Rogner(texte);
    s.remove(u' ');
    s.remove(u'\u00A0');
    s.remove(u'\u202F');
    s.remove(u'\'');
    if (s.isEmpty())
        return false;
    const qsizetype virgule = s.lastIndexOf(u','), point = s.lastIndexOf(u'.');
    if (virgule >= 0 && point >= 0) {
        if (virgule > point) {
            s.remove(u'.');
            s.replace(u',', u'.');
        } else
            s.remove(u',');
    } else if (virgule >= 0)
        s.replace(u',', u'.');
    static const QRegularExpression Nombre(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!Nombre.match(s).hasMatch())
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

int ColonneSelonEntetes(const QStringList& entetes, const QStringList& synonymes)
{
    QStringList normales;
    normales.reserve(entetes.size());
    for (const QString& e : entetes)
        normales << Normaliser(e);
    for (const QString& synonyme : synonymes) {
        const QString cherche = Normaliser(synonyme);
        if (cherche.isEmpty())
            continue;
        for (qsizetype i = 0; i < normales.size(); ++i) {
            if (normales[i].startsWith(cherche))
                return int(i);
        }
    }
    return -1;
}

} // namespace zov
