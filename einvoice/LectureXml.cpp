/*
 * Turns the bytes of an XML document into a tree of nodes in one forward pass, then lets a reader
 * walk that tree by local name. LireXml checks the size, drops a byte-order mark, converts the
 * bytes to UTF-16 and hands the text to a TxAnalyseur, whose cursor P moves through it while
 * LireElement calls itself for each nested element. The lookups set Lu on the nodes they find, and
 * NonLus lists what stayed unmarked, so it says something useful only once the reader has finished
 * its lookups. Failures leave by exception, and the unique_ptr ownership frees the partly built
 * tree.
 */
#include "einvoice/LectureXml.h"

#include "core/Types.h"
#include "platform/rtl/PagesCode.h"

#include <QHash>

namespace zov {

// 64 x 1,048,576 = 67,108,864 bytes, compared with the raw input before any decoding; a document
// of exactly that size still passes.
qint64 PlafondLectureXml = qint64(64) << 20;

// ---------------------------------------------------------------------------
// The tree

TxNoeudXml* TxNoeudXml::Enfant(QStringView nom)
{
    for (const auto& e : FEnfants) {
        if (e->Nom == nom) {
            // Only the match is marked. Of two children with the same name the second stays
            // unread, so NonLus reports a repeat that the reader did not expect.
            e->Lu = true;
            return e.get();
        }
    }
    return nullptr;
}

QList<TxNoeudXml*> TxNoeudXml::EnfantsNommes(QStringView nom)
{
    QList<TxNoeudXml*> r;
    for (const auto& e : FEnfants) {
        if (e->Nom == nom) {
            e->Lu = true;
            r << e.get();
        }
    }
    return r;
}

TxNoeudXml* TxNoeudXml::Chemin(std::initializer_list<QStringView> noms)
{
    TxNoeudXml* n = this;
    for (const QStringView nom : noms) {
        // The elements found before a missing one stay marked. After a failed a/b/c, the existing
        // a and b are no longer listed themselves, but their unread children still are.
        n = n->Enfant(nom);
        if (!n)
            return nullptr;
    }
    return n;
}

QString TxNoeudXml::Valeur(std::initializer_list<QStringView> noms)
{
    const TxNoeudXml* n = Chemin(noms);
    // A missing path and an element with blank text both give an empty string; a caller that must
    // tell them apart has to use Chemin.
    return n ? Rogner(n->Texte) : QString();
}

QString TxNoeudXml::Attribut(QStringView nom) const
{
    for (const auto& a : FAttributs)
        if (a.first == nom)
            return a.second;
    return {};
}

QStringList TxNoeudXml::NonLus() const
{
    QStringList r;
    // The path starts with this node's own name, whatever its own Lu says: the mark is tested on
    // descendants only.
    QString chemin = Nom;
    ListerNonLus(chemin, r);
    return r;
}

// chemin is extended for each child and cut back after it: no path is
// built for the elements that are read.
void TxNoeudXml::ListerNonLus(QString& c, QStringList& r) const
{
    const qsizetype longueur = c.size();
    for (const auto& e : FEnfants) {
        c += u'/';
        c += e->Nom;
        // A read element is still descended into, because a reader may take it and leave some of
        // its children. Its own text is not reported in that case.
        if (e->Lu) {
            e->ListerNonLus(c, r);
        } else {
            const QString t = Rogner(e->Texte);
            if (t.isEmpty()) {
                r << c;
            } else {
                // The text is cut at 60 UTF-16 units. If the 60th is the first half of a surrogate
                // pair, 59 are kept, so that no lone half ends the line.
                qsizetype n = std::min<qsizetype>(t.size(), 60);
                if (n < t.size() && t[n - 1].isHighSurrogate())
                    --n;
                r << c + QStringLiteral(" = ") + t.left(n);
            }
        }
        // The same string serves the whole recursion, so it must be back at its entry length
        // before the next sibling is appended.
        c.truncate(longueur);
    }
}

// ---------------------------------------------------------------------------
// The parse

class TxAnalyseur {
public:
    // D and N are initialised from S, so S must stay declared before them. S is const, which keeps
    // the buffer behind D, and every view taken from it, valid for the life of the parser.
    explicit TxAnalyseur(QString texte) : S(std::move(texte)), D(reinterpret_cast<const char16_t*>(S.utf16())), N(S.size()) { FLiaisons.reserve(16); }
    std::unique_ptr<TxNoeudXml> Analyser();

private:
    // A namespace declaration of an open element. An element without any
    // declares nothing here: its scope costs no allocation.
    struct Liaison {
        QString Prefixe;
        QString Espace;
    };

    bool AuBout() const { return P >= N; }
    // The length is tested first, so looking beyond the end of the text answers false instead of
    // reading past it.
    bool Voit(QStringView x) const { return P + x.size() <= N && QStringView(D + P, x.size()) == x; }
    void Attendre(QStringView x);
    void SauterJusqua(QStringView x, qsizetype depuis);
    void SauterBlancs();
    QStringView LireNom();
    [[noreturn]] void Erreur(const QString& detail) const;
    void Decoder(qsizetype debut, qsizetype fin, QString& sortie);
    QString Decoder(qsizetype debut, qsizetype fin);
    QString Interner(QStringView nom);
    std::unique_ptr<TxNoeudXml> LireElement(TxNoeudXml* parent);

    const QString S;
    const char16_t* const D;
    const qsizetype N;
    qsizetype P = 0; // counted from 0
    // A stack of the declarations in scope, innermost last; LireElement cuts it back to its entry
    // size when an element ends.
    QList<Liaison> FLiaisons;
    int FProfondeur = 0;
    // Names repeat: one copy of each, shared by every node that bears it.
    QString FNoms[512];
};

static bool EstBlanc(char16_t c) { return c == 9 || c == 10 || c == 13 || c == 32; }

void TxAnalyseur::Erreur(const QString& detail) const
{
    const qsizetype jusqua = std::min(P + 1, N);
    const qsizetype lignes = QStringView(D, jusqua).count(u'\n');
    throw EXmlLecture(QStringLiteral("XML illisible, ligne %1 : %2").arg(QString::number(lignes + 1), detail));
}

void TxAnalyseur::Attendre(QStringView x)
{
    if (!Voit(x))
        Erreur(QStringLiteral("« %1 » attendu").arg(x));
    P += x.size();
}

void TxAnalyseur::SauterJusqua(QStringView x, qsizetype depuis)
{
    // The search starts at depuis, beyond the opening marker, so that "<!-->" is not taken for a
    // whole comment. When nothing is found P has not moved, and the error names the line where the
    // construct began.
    const qsizetype i = QStringView(S).indexOf(x, depuis);
    if (i < 0)
        Erreur(QStringLiteral("« %1 » jamais trouvé").arg(x));
    P = i + x.size();
}

void TxAnalyseur::SauterBlancs()
{
    while (P < N && EstBlanc(D[P]))
        ++P;
}

QStringView TxAnalyseur::LireNom()
{
    const qsizetype debut = P;
    while (P < N) {
        const char16_t c = D[P];
        if (EstBlanc(c) || c == u'/' || c == u'=' || c == u'>')
            break;
        ++P;
    }
    if (P == debut)
        Erreur(QStringLiteral("nom attendu"));
    return QStringView(D + debut, P - debut);
}

QString TxAnalyseur::Interner(QStringView nom)
{
    // The low nine bits of the hash choose one of 512 slots. On a collision the newer name
    // replaces the older one; nodes that bear the older name keep it through QString's shared
    // data, and only its next use costs a new copy.
    QString& place = FNoms[qHash(nom) & 511];
    if (place != nom)
        place = nom.toString();
    return place;
}

QString TxAnalyseur::Decoder(qsizetype debut, qsizetype fin)
{
    QString r;
    Decoder(debut, fin, r);
    return r;
}

namespace {

bool LireCode(QStringView chiffres, int base, int64_t& code)
{
    bool negatif = false;
    // A sign is accepted in decimal only. Decoder then turns a negative code away, so "&#-5;"
    // fails as outside Unicode and not as malformed.
    if (base == 10 && !chiffres.isEmpty() && (chiffres[0] == u'-' || chiffres[0] == u'+')) {
        negatif = chiffres[0] == u'-';
        chiffres = chiffres.sliced(1);
    }
    if (chiffres.isEmpty())
        return false;
    int64_t v = 0;
    for (const QChar c : chiffres) {
        int d;
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (base == 16 && u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (base == 16 && u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        else
            return false;
        // For "20AC" in base 16, v goes 2, 32, 522, 8364. Testing the limit after each digit keeps
        // v small enough that the next multiplication cannot overflow 64 bits, however many digits
        // follow.
        v = v * base + d;
        if (v > int64_t(0x7FFFFFFF) + (negatif ? 1 : 0))
            return false;
    }
    code = negatif ? -v : v;
    return true;
}

} // namespace

// References decoded into sortie; a run without "&" goes in as it is.
void TxAnalyseur::Decoder(qsizetype debut, qsizetype fin, QString& sortie)
{
    qsizetype i = debut;
    while (i < fin) {
        qsizetype et = i;
        while (et < fin && D[et] != u'&')
            ++et;
        sortie.append(QStringView(D + i, et - i));
        if (et == fin)
            return;
        qsizetype pv = et + 1;
        while (pv < fin && D[pv] != u';')
            ++pv;
        if (pv == fin) {
            // P goes back to the ampersand so that Erreur reports the line of the reference; until
            // then P still stands at the start of the run or attribute value.
            P = et;
            Erreur(QStringLiteral("entité non terminée"));
        }
        const QStringView nom(D + et + 1, pv - et - 1);
        if (nom == u"amp") {
            sortie += u'&';
        } else if (nom == u"lt") {
            sortie += u'<';
        } else if (nom == u"gt") {
            sortie += u'>';
        } else if (nom == u"quot") {
            sortie += u'"';
        } else if (nom == u"apos") {
            sortie += u'\'';
        } else if (nom.startsWith(u'#')) {
            const bool hexa = nom.size() > 1 && (nom[1] == u'x' || nom[1] == u'X');
            int64_t code = 0;
            if (!LireCode(nom.sliced(hexa ? 2 : 1), hexa ? 16 : 10, code)) {
                P = et;
                Erreur(QStringLiteral("référence numérique invalide"));
            }
            // Surrogate codes are refused along with those above 0x10FFFF: appended alone, one
            // would leave malformed UTF-16 in the text.
            if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                throw Exception(QStringLiteral("Référence de caractère hors d'Unicode dans le XML : &%1;").arg(nom));
            const char32_t c = char32_t(code);
            sortie.append(QStringView(QChar::fromUcs4(c)));
        } else {
            P = et;
            Erreur(QStringLiteral("entité inconnue &%1; (aucune DTD n'est admise)").arg(nom));
        }
        // Decoding resumes after the semicolon and never rescans its own output: "&amp;lt;"
        // becomes the text "&lt;", not "<".
        i = pv + 1;
    }
}

std::unique_ptr<TxNoeudXml> TxAnalyseur::LireElement(TxNoeudXml* parent)
{
    // The depth is counted before anything is read, and it bounds the recursion below. The count
    // is not restored when an exception leaves, so a parser that has failed must not be used
    // again.
    if (++FProfondeur > ProfondeurMaxXml)
        Erreur(QStringLiteral("plus de %1 niveaux d'éléments imbriqués").arg(ProfondeurMaxXml));
    Attendre(u"<");
    const QStringView balise = LireNom();
    // Everything appended beyond this mark belongs to this element and is dropped at its end.
    const qsizetype marque = FLiaisons.size();
    auto noeud = std::make_unique<TxNoeudXml>();
    noeud->Parent = parent;

    for (;;) {
        SauterBlancs();
        if (AuBout())
            Erreur(QStringLiteral("élément non terminé"));
        if (D[P] == u'>' || Voit(u"/>"))
            break;
        const QStringView nom = LireNom();
        SauterBlancs();
        Attendre(u"=");
        SauterBlancs();
        if (AuBout() || (D[P] != u'"' && D[P] != u'\''))
            Erreur(QStringLiteral("valeur d'attribut attendue"));
        const char16_t guillemet = D[P];
        ++P;
        qsizetype fin = P;
        while (fin < N && D[fin] != guillemet)
            ++fin;
        if (fin == N)
            Erreur(QStringLiteral("attribut non terminé"));
        QString valeur = Decoder(P, fin);
        P = fin + 1;
        // Namespace declarations go to the scope stack and not to FAttributs, so Attribut never
        // finds them.
        if (nom == u"xmlns") {
            FLiaisons.append(Liaison{QString(), std::move(valeur)});
        } else if (nom.startsWith(u"xmlns:")) {
            FLiaisons.append(Liaison{nom.sliced(6).toString(), std::move(valeur)});
        } else {
            const qsizetype dp = nom.indexOf(u':');
            noeud->FAttributs.append({Interner(dp < 0 ? nom : nom.sliced(dp + 1)), std::move(valeur)});
        }
    }

    const qsizetype dp = balise.indexOf(u':');
    if (dp >= 0) {
        noeud->Prefixe = Interner(balise.first(dp));
        noeud->Nom = Interner(balise.sliced(dp + 1));
    } else {
        noeud->Nom = Interner(balise);
    }
    // The namespace is resolved only now because a declaration may stand after other attributes of
    // the same tag. Searching from the end lets the innermost declaration win; a tag without a
    // prefix matches the default one, and an undeclared prefix leaves EspaceNoms empty.
    for (qsizetype i = FLiaisons.size() - 1; i >= 0; --i) {
        if (FLiaisons[i].Prefixe == noeud->Prefixe) {
            noeud->EspaceNoms = FLiaisons[i].Espace;
            break;
        }
    }

    if (Voit(u"/>")) {
        P += 2;
    } else {
        ++P;
        // One string gathers all the pieces around children and comments: "12<!-- x -->34" gives
        // "1234".
        QString texte;
        for (;;) {
            if (AuBout())
                Erreur(QStringLiteral("</%1> attendu").arg(balise));
            if (D[P] == u'<') {
                if (Voit(u"</"))
                    break;
                if (Voit(u"<!--")) {
                    SauterJusqua(u"-->", P + 4);
                } else if (Voit(u"<![CDATA[")) {
                    const qsizetype debut = P + 9;
                    SauterJusqua(u"]]>", debut);
                    // P now stands after "]]>", hence the 3 taken off. CDATA is appended raw,
                    // since an ampersand in it is plain text.
                    texte.append(QStringView(D + debut, P - 3 - debut));
                } else if (Voit(u"<?")) {
                    SauterJusqua(u"?>", P + 2);
                } else if (Voit(u"<!")) {
                    Erreur(QStringLiteral("déclaration interdite dans un document de facture"));
                } else {
                    noeud->FEnfants.push_back(LireElement(noeud.get()));
                }
            } else {
                qsizetype fin = P;
                while (fin < N && D[fin] != u'<')
                    ++fin;
                Decoder(P, fin, texte);
                P = fin;
            }
        }
        P += 2;
        // The closing tag is compared as written, prefix included, so another prefix bound to the
        // same namespace does not close the element.
        if (LireNom() != balise)
            Erreur(QStringLiteral("</%1> attendu").arg(balise));
        SauterBlancs();
        Attendre(u">");
        noeud->Texte = std::move(texte);
    }
    FLiaisons.resize(marque);
    --FProfondeur;
    return noeud;
}

std::unique_ptr<TxNoeudXml> TxAnalyseur::Analyser()
{
    // Skips what may stand before the root. The XML declaration is passed over like any processing
    // instruction, because its encoding was already used when the bytes were decoded.
    for (;;) {
        SauterBlancs();
        if (AuBout())
            Erreur(QStringLiteral("aucun élément"));
        if (Voit(u"<?"))
            SauterJusqua(u"?>", P + 2);
        else if (Voit(u"<!--"))
            SauterJusqua(u"-->", P + 4);
        else if (Voit(u"<!"))
            Erreur(QStringLiteral("une DTD n'est pas admise dans une facture"));
        else
            return LireElement(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Bytes to text

namespace {

// The encoding that the declaration names, within its first 200 bytes; empty
// when there is none.
QString EncodageDeclare(QByteArrayView octets)
{
    const QByteArrayView debut = octets.first(std::min<qsizetype>(octets.size(), 200));
    if (!debut.startsWith("<?xml"))
        return {};
    const qsizetype i = debut.indexOf("encoding=");
    // "encoding=" is nine characters long, so the quote is at i + 9 and the value starts at i +
    // 10. The bound test keeps a declaration cut off at that point from being read past its end.
    if (i < 0 || i + 9 >= debut.size())
        return {};
    const char guillemet = debut[i + 9];
    if (guillemet != '"' && guillemet != '\'')
        return {};
    const qsizetype fin = debut.indexOf(guillemet, i + 10);
    if (fin < 0)
        return {};
    return QString::fromLatin1(debut.sliced(i + 10, fin - i - 10));
}

QString Decoder(QByteArrayView octets)
{
    const QString encodage = EncodageDeclare(octets).toLower();
    if (encodage.isEmpty() || encodage == u"utf-8" || encodage == u"utf8")
        return QString::fromUtf8(octets);
    if (encodage == u"iso-8859-1" || encodage == u"latin1")
        return DepuisPageCode(octets, pcIso88591);
    if (encodage == u"iso-8859-15")
        return DepuisPageCode(octets, pcIso885915);
    if (encodage == u"windows-1252")
        return DepuisPageCode(octets, pcWindows1252);
    throw Exception(QStringLiteral("Encodage de caractères inconnu dans la déclaration XML : %1").arg(encodage));
}

} // namespace

std::unique_ptr<TxNoeudXml> LireXml(const QByteArray& octets)
{
    if (octets.size() > PlafondLectureXml)
        throw EXmlLecture(QStringLiteral("XML trop volumineux : %1 octets, au plus %2 admis")
                              .arg(QString::number(octets.size()), QString::number(PlafondLectureXml)));
    // The mark must go before decoding, since EncodageDeclare looks for "<?xml" at the very first
    // byte. Only the view moves; the bytes are not copied.
    QByteArrayView v(octets);
    if (v.size() > 2 && v.startsWith("\xEF\xBB\xBF"))
        v = v.sliced(3);
    // The parser dies on return, but the tree can outlive it: the nodes hold QStrings of their own
    // and no views into its text.
    TxAnalyseur a(Decoder(v));
    return a.Analyser();
}

} // namespace zov
