/*
 * Holds a list's layout and colour rules, moves them between a list source and JSON text, and
 * tests a displayed cell against a rule. Capturer copies state from the source, Appliquer puts it
 * back by column name, and VersJson and DepuisJson are the two halves of one format, so a key
 * changed in one must change in the other. Reading is lenient about single values, which fall back
 * to defaults, and strict about structure, which raises. Capturer leaves the display options and
 * colour rules alone, since they belong to the layout and not to the source.
 */
#include "data/lists/Modele.h"

#include "data/reference/FormatMonnaie.h"
#include "platform/rtl/Exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>

namespace zov {

namespace {

// Accented letters pass through unchanged, so É and é stay different here. The comparisons below
// then give the same answer whatever the locale.
QChar MinusculeAscii(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; }

// Ordinal comparison that ignores case for the letters A to Z only.
int ComparerAscii(const QString& a, const QString& b)
{
    // The common length is compared first. If it holds no difference, the shorter text comes
    // first, so "ab" sorts before "abc".
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar x = MinusculeAscii(a[i]), y = MinusculeAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool MemeNomAscii(const QString& a, const QString& b) { return ComparerAscii(a, b) == 0; }

// A displayed number: money symbol and group separators dropped, then the
// program's decimal comma.
bool LireNombreAffiche(const QString& texte, double& valeur)
{
    // A text with a point is refused, since the displayed decimal sign is a comma: "1 234,50"
    // becomes 1234.5, while "1.5" returns false and its caller falls back to comparing text. On
    // false, valeur is left as it was.
    QString t = NettoyerMontantSaisi(texte);
    t.remove(u'\u00A0');
    t.remove(u'\u202F');
    t.remove(u' ');
    if (t.isEmpty() || t.contains(u'.'))
        return false;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v;
    return true;
}

void Chaine(QString& s, const QString& texte)
{
    static const char* hex = "0123456789abcdef";
    s += u'"';
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': s += QStringLiteral("\\\""); break;
        case u'\\': s += QStringLiteral("\\\\"); break;
        case u'\b': s += QStringLiteral("\\b"); break;
        case u'\f': s += QStringLiteral("\\f"); break;
        case u'\n': s += QStringLiteral("\\n"); break;
        case u'\r': s += QStringLiteral("\\r"); break;
        case u'\t': s += QStringLiteral("\\t"); break;
        default:
            if (u < 0x20 || u > 0x7E) {
                s += QStringLiteral("\\u");
                for (int k = 12; k >= 0; k -= 4)
                    s += QChar(hex[(u >> k) & 0xF]);
            } else {
                s += c;
            }
        }
    }
    s += u'"';
}

// The key is written without escaping, so it has to be a plain ASCII literal with no quote or
// backslash.
void Cle(QString& s, const char* cle)
{
    s += u'"';
    s += QLatin1String(cle);
    s += QStringLiteral("\":");
}

void Booleen(QString& s, bool b) { s += b ? QStringLiteral("true") : QStringLiteral("false"); }

QString LireTexte(const QJsonObject& o, const char* cle, const QString& defaut = {})
{
    const QJsonValue v = o.value(QLatin1String(cle));
    return v.isString() ? v.toString() : defaut;
}

qint64 LireEntier(const QJsonObject& o, const char* cle, qint64 defaut)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    if (!v.isDouble())
        return defaut;
    // JSON numbers arrive as doubles. The range test keeps the result within 32 bits, so the
    // callers' casts lose nothing: 3000000000 gives the default, and 12.7 is cut to 12.
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
        return defaut;
    return qint64(d);
}

bool LireBooleen(const QJsonObject& o, const char* cle, bool defaut)
{
    const QJsonValue v = o.value(QLatin1String(cle));
    return v.isBool() ? v.toBool() : defaut;
}

QJsonArray Tableau(const QJsonObject& o, const char* cle)
{
    // A missing section, or one that is not an array, counts as empty, so the loops in DepuisJson
    // simply have nothing to do.
    const QJsonValue v = o.value(QLatin1String(cle));
    return v.isArray() ? v.toArray() : QJsonArray();
}

QJsonObject Objet(const QJsonValue& v, const char* section)
{
    if (!v.isObject())
        throw Exception(QStringLiteral("Disposition illisible : un élément de « %1 » n'est pas un objet.").arg(QLatin1String(section)));
    return v.toObject();
}

} // namespace

int32_t CouleurTexteLisible(int32_t couleur)
{
    // Neither replacement is itself a colour that gets replaced, so passing a colour through twice
    // changes nothing more. Other values, SansCouleur included, come back as they are.
    if (couleur == 0x046AC2)
        return 0x0462B3;
    if (couleur == 0x528E1E)
        return 0x4E871D;
    return couleur;
}

// ---------------------------------------------------------------------------
// Colour rules

bool TxRegleCouleur::Correspond(const QString& valeurAffichee) const
{
    // Tested before the operator, so that a switched-off rule also fails for the negative ones,
    // orDifferent and orVide among them.
    if (!Active)
        return false;
    switch (Operateur) {
    // Equality trims both sides and folds A to Z only. The two operators for part of a text below
    // trim nothing and use Qt's full case folding, so É matches é there but not here.
    case orEgal: return MemeNomAscii(valeurAffichee.trimmed(), Valeur.trimmed());
    case orDifferent: return !MemeNomAscii(valeurAffichee.trimmed(), Valeur.trimmed());
    case orContient: return valeurAffichee.contains(Valeur, Qt::CaseInsensitive);
    case orCommencePar: return valeurAffichee.startsWith(Valeur, Qt::CaseInsensitive);
    case orSuperieur:
    case orInferieur: {
        double cellule, regle;
        int ordre;
        // Numbers are compared as numbers only if both sides read as one: "1 200" is above "900",
        // though as text "1" sorts before "9". As soon as one side is not a number, both are
        // compared as text.
        if (LireNombreAffiche(valeurAffichee, cellule) && LireNombreAffiche(Valeur, regle))
            ordre = cellule > regle ? 1 : (cellule < regle ? -1 : 0);
        else
            ordre = ComparerAscii(valeurAffichee.trimmed(), Valeur.trimmed());
        // Equal values give 0, which satisfies neither operator.
        return Operateur == orSuperieur ? ordre > 0 : ordre < 0;
    }
    case orVide: return valeurAffichee.trimmed().isEmpty();
    case orNonVide: return !valeurAffichee.trimmed().isEmpty();
    default: return false;
    }
}

QString TxRegleCouleur::Libelle() const
{
    static const char* libelles[] = {"=", "<>", "contient", "commence par", ">", "<", "est vide", "est renseigne"};
    // The labels are in the order of TxOperateurRegle, whose value is the index. A new operator
    // needs its label at the same place and a higher bound in this test. A stored number outside
    // the range shows as "?".
    const QString op = Operateur >= 0 && Operateur < 8 ? QString::fromLatin1(libelles[Operateur]) : QStringLiteral("?");
    if (Operateur == orVide || Operateur == orNonVide)
        return Colonne + u' ' + op;
    return Colonne + u' ' + op + u' ' + Valeur;
}

// ---------------------------------------------------------------------------
// Layouts

void TxDispositionListe::AjouterRegle(std::unique_ptr<TxRegleCouleur> regle) { FRegles.push_back(std::move(regle)); }

void TxDispositionListe::Capturer(const TxSourceListe& source, bool avecFiltres)
{
    FColonnes.clear();
    for (const auto& c : source.Colonnes())
        FColonnes << TxEtatColonne{c->Nom, c->Largeur, c->Visible};
    FTris = source.Tris();
    Regroupement = source.Regroupement();
    // Cleared before the early return, so that a capture without filters does not keep those of an
    // earlier one.
    FFiltres.clear();
    Requete.clear();
    if (!avecFiltres)
        return;
    // Blank filters are left out, the others are kept exactly as typed. Appliquer clears the
    // source's filters first, so a missing entry means no filter.
    for (const auto& c : source.Colonnes())
        if (!c->Filtre.trimmed().isEmpty())
            FFiltres.push_back({c->Nom, c->Filtre});
    Requete = source.Requete();
}

void TxDispositionListe::Appliquer(TxSourceListe& source, bool avecFiltres)
{
    // The names are copied before anything moves, because the second loop needs the source's
    // original order to find each column's neighbour.
    QStringList standard;
    for (const auto& c : source.Colonnes())
        standard << c->Nom;

    // p is the next place to fill, and a stored column the source no longer has does not use one
    // up. With A B C in the source and C, A stored, C moves to 0, then A already stands at 1,
    // giving C A B.
    int p = 0;
    for (const TxEtatColonne& e : FColonnes) {
        const int i = source.IndexColonne(e.Nom);
        if (i < 0)
            continue;
        TxColonneListe* c = source.Colonnes()[size_t(i)].get();
        if (e.Largeur > 0)
            c->Largeur = e.Largeur;
        // A protected column stays visible even if the layout says it is hidden.
        c->Visible = e.Visible || c->Protegee;
        source.DeplacerColonne(i, p);
        ++p;
    }

    // Columns that came after the layout was stored land after their
    // standard neighbour, and the frozen zone still ends where it did.
    auto connue = [&](const QString& nom) {
        for (const TxEtatColonne& e : FColonnes)
            if (MemeNomAscii(e.Nom, nom))
                return true;
        return false;
    };
    // Takes the new columns in standard order, so the left neighbour is already in its final place
    // when it is looked up. With standard A B C D and D, A, C stored, B starts last in D A C B and
    // moves to just after A, giving D A B C.
    for (int k = 0; k < standard.size(); ++k) {
        if (connue(standard[k]))
            continue;
        const int a = source.IndexColonne(standard[k]);
        // b is an index counted with the column still in place. If the column stands before it,
        // taking it out shifts the target down by one, hence the decrement.
        int b = k == 0 ? 0 : source.IndexColonne(standard[k - 1]) + 1;
        if (a < b)
            --b;
        if (a != b)
            source.DeplacerColonne(a, b);
        const int ici = source.IndexColonne(standard[k]);
        // ColonnesFigees counts visible columns from the left. With 2 frozen, a new column that
        // has one visible column before it lands inside the zone, so the count becomes 3 and the
        // zone still ends on the same column. With two before it, the count stays at 2.
        if (source.Colonnes()[size_t(ici)]->Visible && Options.ColonnesFigees > 0) {
            int devant = 0;
            for (int j = 0; j < ici; ++j)
                devant += source.Colonnes()[size_t(j)]->Visible ? 1 : 0;
            if (devant < Options.ColonnesFigees)
                ++Options.ColonnesFigees;
        }
    }

    source.DefinirTri(FTris);
    // Unknown group names are dropped here because ChargerGroupes builds no groups at all as soon
    // as one name is missing from the source.
    QStringList groupes;
    for (const QString& g : Regroupement)
        if (source.Colonne(g))
            groupes << g;
    source.DefinirRegroupement(groupes);

    if (!avecFiltres)
        return;
    // Emptied first so that the source ends with the layout's filters alone. A stored pattern
    // whose column is gone is passed over.
    for (const auto& c : source.Colonnes())
        c->Filtre.clear();
    for (const auto& [colonne, motif] : FFiltres)
        if (TxColonneListe* c = source.Colonne(colonne))
            c->Filtre = motif;
    source.DefinirRequete(Requete);
}

// Sections before "couleurs" close with a comma because another key follows, so a new one has to
// go in before it. Nom and Portee are not part of the text.
QString TxDispositionListe::VersJson() const
{
    QString s;
    s.reserve(256);
    s += u'{';
    Cle(s, "version");
    s += u'1';
    s += u',';
    Cle(s, "colonnes");
    s += u'[';
    for (int i = 0; i < FColonnes.size(); ++i) {
        if (i)
            s += u',';
        s += u'{';
        Cle(s, "nom");
        Chaine(s, FColonnes[i].Nom);
        s += u',';
        Cle(s, "largeur");
        s += QString::number(FColonnes[i].Largeur);
        s += u',';
        Cle(s, "visible");
        Booleen(s, FColonnes[i].Visible);
        s += u'}';
    }
    s += QStringLiteral("],");
    Cle(s, "tris");
    s += u'[';
    for (int i = 0; i < FTris.size(); ++i) {
        if (i)
            s += u',';
        s += u'{';
        Cle(s, "colonne");
        Chaine(s, FTris[i].Colonne);
        s += u',';
        Cle(s, "sens");
        s += FTris[i].Sens == stDecroissant ? QStringLiteral("\"desc\"") : QStringLiteral("\"asc\"");
        s += u'}';
    }
    s += QStringLiteral("],");
    // Written only when there is something to say, as for "requete" below. DepuisJson reads the
    // missing key as empty.
    if (!Regroupement.isEmpty()) {
        Cle(s, "regroupement");
        s += u'[';
        for (int i = 0; i < Regroupement.size(); ++i) {
            if (i)
                s += u',';
            Chaine(s, Regroupement[i]);
        }
        s += QStringLiteral("],");
    }
    Cle(s, "filtres");
    s += u'[';
    for (int i = 0; i < FFiltres.size(); ++i) {
        if (i)
            s += u',';
        s += u'{';
        Cle(s, "colonne");
        Chaine(s, FFiltres[i].first);
        s += u',';
        Cle(s, "motif");
        Chaine(s, FFiltres[i].second);
        s += u'}';
    }
    s += QStringLiteral("],");
    if (!Requete.isEmpty()) {
        Cle(s, "requete");
        Chaine(s, Requete);
        s += u',';
    }
    Cle(s, "options");
    s += u'{';
    Cle(s, "figees");
    s += QString::number(Options.ColonnesFigees);
    s += u',';
    Cle(s, "totaux");
    Booleen(s, Options.AvecTotaux);
    s += u',';
    Cle(s, "zebrage");
    Booleen(s, Options.AvecZebrage);
    s += u',';
    Cle(s, "quadrillage");
    Booleen(s, Options.AvecQuadrillage);
    s += u',';
    Cle(s, "hauteur");
    s += QString::number(Options.LignesParEnregistrement);
    s += QStringLiteral("},");
    Cle(s, "couleurs");
    s += u'[';
    for (size_t i = 0; i < FRegles.size(); ++i) {
        const TxRegleCouleur& r = *FRegles[i];
        if (i)
            s += u',';
        s += u'{';
        Cle(s, "colonne");
        Chaine(s, r.Colonne);
        s += u',';
        Cle(s, "operateur");
        // The operator is stored as its enum number, and so is the target below: reordering either
        // enum would change the meaning of layouts already stored.
        s += QString::number(r.Operateur);
        s += u',';
        Cle(s, "valeur");
        Chaine(s, r.Valeur);
        s += u',';
        Cle(s, "fond");
        s += QString::number(r.Fond);
        s += u',';
        Cle(s, "texte");
        s += QString::number(r.Texte);
        s += u',';
        Cle(s, "gras");
        Booleen(s, r.Gras);
        s += u',';
        Cle(s, "cible");
        s += QString::number(r.Cible);
        s += u',';
        Cle(s, "active");
        Booleen(s, r.Active);
        s += u'}';
    }
    s += QStringLiteral("]}");
    return s;
}

bool TxDispositionListe::DepuisJson(const QString& json)
{
    if (json.trimmed().isEmpty())
        return false;
    QJsonParseError erreur;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &erreur);
    if (erreur.error != QJsonParseError::NoError)
        return false;
    if (!doc.isObject())
        throw Exception(QStringLiteral("Disposition illisible : le texte n'est pas un objet JSON."));
    const QJsonObject o = doc.object();
    // A text without a version reads as 0 and is accepted.
    if (LireEntier(o, "version", 0) > 1)
        return false; // written by a newer program

    // The early exits above leave the layout untouched. From here each section is emptied and then
    // filled, so nothing of the former layout mixes with the new one.
    FColonnes.clear();
    for (const QJsonValue& v : Tableau(o, "colonnes")) {
        const QJsonObject c = Objet(v, "colonnes");
        FColonnes << TxEtatColonne{LireTexte(c, "nom"), int32_t(LireEntier(c, "largeur", 0)), LireBooleen(c, "visible", true)};
    }
    FTris.clear();
    for (const QJsonValue& v : Tableau(o, "tris")) {
        const QJsonObject t = Objet(v, "tris");
        // Only "desc", in any case, gives a descending sort. A missing or unknown word gives an
        // ascending one.
        const bool desc = LireTexte(t, "sens").compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
        FTris << TxTriListe{LireTexte(t, "colonne"), desc ? stDecroissant : stCroissant};
    }
    Regroupement.clear();
    for (const QJsonValue& v : Tableau(o, "regroupement")) {
        // Unlike the sections of objects, an element of the wrong kind is skipped here and does
        // not raise.
        const QString g = v.isString() ? v.toString().trimmed() : QString();
        if (!g.isEmpty())
            Regroupement << g;
    }
    FFiltres.clear();
    for (const QJsonValue& v : Tableau(o, "filtres")) {
        const QJsonObject f = Objet(v, "filtres");
        FFiltres.push_back({LireTexte(f, "colonne"), LireTexte(f, "motif")});
    }
    Requete = LireTexte(o, "requete");
    // The defaults come first so that a text without "options" resets them instead of keeping the
    // previous ones. The fallbacks below repeat the values of TxOptionsListe and must stay equal
    // to them.
    Options = TxOptionsListe::Defaut();
    const QJsonValue opt = o.value(QLatin1String("options"));
    if (opt.isObject()) {
        const QJsonObject p = opt.toObject();
        Options.ColonnesFigees = int32_t(LireEntier(p, "figees", 1));
        Options.AvecTotaux = LireBooleen(p, "totaux", false);
        Options.AvecZebrage = LireBooleen(p, "zebrage", true);
        Options.AvecQuadrillage = LireBooleen(p, "quadrillage", true);
        Options.LignesParEnregistrement = int32_t(LireEntier(p, "hauteur", 1));
    }
    FRegles.clear();
    for (const QJsonValue& v : Tableau(o, "couleurs")) {
        const QJsonObject c = Objet(v, "couleurs");
        auto r = std::make_unique<TxRegleCouleur>();
        r->Colonne = LireTexte(c, "colonne");
        r->Operateur = int(LireEntier(c, "operateur", orEgal));
        r->Valeur = LireTexte(c, "valeur");
        r->Fond = int32_t(LireEntier(c, "fond", SansCouleur));
        // Colours are replaced as they are read, so the next VersJson writes the new ones. The
        // background colour above is kept as stored.
        r->Texte = CouleurTexteLisible(int32_t(LireEntier(c, "texte", SansCouleur)));
        r->Gras = LireBooleen(c, "gras", false);
        r->Cible = int(LireEntier(c, "cible", crLigne));
        r->Active = LireBooleen(c, "active", true);
        FRegles.push_back(std::move(r));
    }
    return true;
}

} // namespace zov
