/*
 * Fills, totals and checks an invoice held in the EN 16931 model. CalculerTotaux overwrites the
 * totals from the lines, the document allowances and charges and the VAT groups, while
 * ControlerFacture changes nothing and compares the stated figures with one another. These
 * comparisons mostly run on 128-bit sums of Monnaie units, 100 to the cent. The findings come back
 * as French messages, where a leading PrefixeAvertissement marks a mere warning that
 * SansAvertissements can filter out.
 */
#include "einvoice/Modele.h"

#include "core/Types.h"
#include "einvoice/Decimales.h"
#include "data/reference/Identifiants.h"

#include <cmath>

namespace zov {

namespace {

bool Blanc(const QString& s)
{
    // An empty string is blank too. A no-break space is not, as it lies above U+0020.
    for (const QChar c : s)
        if (c.unicode() > 0x20)
            return false;
    return true;
}

// Sums of the checks never overflow, whatever a received file holds.
using Somme = __int128;

Somme Unites(Monnaie m) { return m.Unites(); }

bool Egaux(Somme a, Somme b)
{
    const Somme d = a > b ? a - b : b - a;
    // With 100 units to the cent, a gap of 49 units (0.0049) still counts as equal and one of 50
    // (0.005) does not.
    return d < 50;
}

QString TexteSomme(Somme s)
{
    // The test must come before the cast: a sum beyond 64 bits would otherwise show a wrong amount
    // in the message.
    if (s > std::numeric_limits<int64_t>::max() || s < std::numeric_limits<int64_t>::min())
        return QStringLiteral("?");
    return TexteMontant(Monnaie::DepuisUnites(int64_t(s)));
}

// The shortest general text of a rate or a quantity, decimal comma.
QString TexteNombre(double v)
{
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 shows as "0,3", and the general
    // format drops trailing zeros, so 20.0 shows as "20".
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

// The 1e-12 absorbs the rounding of the subtraction, so that rates exactly 0.00001 apart still
// match.
bool MemeTaux(double a, double b) { return std::fabs(a - b) <= 0.00001 + 1e-12; }

bool MemeTva(const QString& categorieA, double tauxA, const QString& categorieB, double tauxB)
{
    return Rogner(categorieA) == Rogner(categorieB) && MemeTaux(tauxA, tauxB);
}

// Check 14: the line net amount against quantity x net price / base
// quantity (to four decimals, half to even), line charges and allowances
// included; false when it is off by more than a cent widened by a millionth
// of the quantity.
bool MontantLigneJuste(const TxFeLigne& l)
{
    // A base quantity of zero, as when none was given, counts as 1 and keeps the division defined.
    const double q = l.QuantiteBase == 0 ? 1 : l.QuantiteBase;
    Monnaie produit;
    // Without a product there is nothing to compare with, so the line counts as wrong.
    if (!MonnaieArrondie(l.Quantite * l.PrixNet / q, produit))
        return false;
    Somme attendu = Unites(produit);
    for (const TxFeRemiseCharge& rc : l.RemisesCharges)
        attendu += rc.EstCharge ? Unites(rc.Montant) : -Unites(rc.Montant);
    const Somme ecart = Unites(l.MontantNet) - attendu;
    const double ecartUnites = double(ecart < 0 ? -ecart : ecart);
    // For 3 x 12.50 less an allowance of 2.50, attendu is 375000 - 25000 = 350000 units. The
    // tolerance is 100.03 units for a quantity of 3, and 200 units, two cents, for a quantity of
    // 10,000.
    return ecartUnites <= 100 + std::fabs(l.Quantite) * 0.01 + 1e-9;
}

} // namespace

bool TxFeIdentifiant::EstVide() const { return Blanc(Valeur); }

bool TxFeAdresse::EstVide() const
{
    return Blanc(Ligne1) && Blanc(Ligne2) && Blanc(Ligne3) && Blanc(CodePostal) && Blanc(Ville) && Blanc(Pays);
}

void TxFeAdresse::PoserLignes(const QString& texte)
{
    // The lines are cleared before texte is copied, so texte must not refer to one of this
    // address's own lines.
    Ligne1.clear();
    Ligne2.clear();
    Ligne3.clear();
    QString t = texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList parts;
    for (const QString& p : t.split(u'\n')) {
        const QString r = Rogner(p);
        if (!r.isEmpty())
            parts << r;
    }
    if (!parts.isEmpty())
        Ligne1 = parts.takeFirst();
    if (!parts.isEmpty())
        Ligne2 = parts.takeFirst();
    // Whatever is left after two lines is joined here, so nothing is lost: "a", "b", "c", "d" give
    // "a", "b" and "c, d". Blank lines were dropped above and take no place.
    Ligne3 = parts.join(QStringLiteral(", "));
}

bool TxFeContact::EstVide() const { return Blanc(Nom) && Blanc(Telephone) && Blanc(Courriel); }

// Assigning a fresh object resets every member, including any added later, so the starting values
// must be set after it.
void TxFacture::Vider()
{
    *this = TxFacture();
    Profil = QStringLiteral("urn:cen.eu:en16931:2017");
    TypeCode = QStringLiteral("380");
    Devise = QStringLiteral("EUR");
}

void TxFacture::NoterManque(const QString& texte)
{
    if (!Manques.contains(texte))
        Manques << texte;
}

void TxFacture::AjouterNote(const QString& texte, const QString& sujet)
{
    if (Blanc(texte))
        return;
    Notes << TxFeNote{Rogner(texte), sujet};
}

void TxFacture::AjouterFactureAnterieure(const QString& numero, DateHeure date)
{
    if (Blanc(numero))
        return;
    const QString n = Rogner(numero);
    // Numbers are compared trimmed and without regard to case. After "FA-12", a later " fa-12 " is
    // dropped together with its date, and the first entry stays as it was.
    for (const TxFeFactureAnterieure& fa : std::as_const(FacturesAnterieures))
        if (fa.Numero.compare(n, Qt::CaseInsensitive) == 0)
            return;
    FacturesAnterieures << TxFeFactureAnterieure{n, date};
}

// The amounts in Tva, Arrondi and DejaPaye are inputs and must be set before the call. Lines of
// 100 and 50, an allowance of 10 and a charge of 5 give 145 before tax; with 29 of VAT the total
// is 174, and 74 already paid leaves 100 due.
void TxFacture::CalculerTotaux()
{
    TotalLignes = Monnaie();
    for (const TxFeLigne& l : std::as_const(Lignes))
        TotalLignes += l.MontantNet;
    TotalRemises = Monnaie();
    TotalCharges = Monnaie();
    for (const TxFeRemiseCharge& rc : std::as_const(RemisesCharges))
        (rc.EstCharge ? TotalCharges : TotalRemises) += rc.Montant;
    TotalHt = TotalLignes + TotalCharges - TotalRemises;
    TotalTva = Monnaie();
    for (const TxFeTva& t : std::as_const(Tva))
        TotalTva += t.Montant;
    TotalTtc = TotalHt + TotalTva;
    NetAPayer = TotalTtc + Arrondi - DejaPaye;
}

bool TxFacture::ALivraison() const
{
    return !Blanc(LivraisonNom) || !LivraisonAdresse.EstVide() || !DateLivraison.EstVide();
}

QString GarderChiffres(const QString& texte)
{
    QString r;
    for (const QChar c : texte)
        if (c >= u'0' && c <= u'9')
            r += c;
    return r;
}

bool CleLuhnValide(const QString& chiffres)
{
    // An empty string passes, so a missing number is not reported as a wrong one; a caller that
    // needs a number must test for it first, as SirenValide does through the length.
    return chiffres.isEmpty() || TxIdentifiants::CleLuhn(chiffres);
}

bool SirenValide(const QString& texte)
{
    // Only the plain space is removed. A no-break space stays in and makes the number invalid.
    const QString t = QString(texte).remove(u' ');
    if (t.size() != 9)
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return CleLuhnValide(t);
}

QString SirenDe(const QString& identifiant)
{
    const QString t = QString(identifiant).remove(u' ');
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return {};
    // A 14-digit SIRET begins with the SIREN of its company: "123 456 789 00012" gives
    // "123456789". The check digit is not tested here, and any other length gives an empty string.
    if (t.size() == 14)
        return t.left(9);
    if (t.size() == 9)
        return t;
    return {};
}

QString SansBlancs(const QString& identifiant)
{
    QString r;
    r.reserve(identifiant.size());
    // Also removes the no-break and narrow no-break spaces that French typography puts between
    // groups of digits, which Rogner and Blanc do not treat as blanks.
    for (const QChar c : identifiant)
        if (c.unicode() > 0x20 && c != u'\u00A0' && c != u'\u202F')
            r += c;
    return r;
}

bool MontantsEgaux(Monnaie a, Monnaie b) { return Egaux(Unites(a), Unites(b)); }

QString TexteMontant(Monnaie m) { return TexteDecimal(m, 2, u','); }

QStringList ControlerFacture(const TxFacture& f)
{
    // No check ends the run, so one call returns all the findings.
    QStringList r;
    const QString& av = PrefixeAvertissement;
    if (Blanc(f.Numero))
        r << QStringLiteral("le numéro de la facture manque (BT-1)");
    if (f.DateEmission.EstVide())
        r << QStringLiteral("la date de la facture manque (BT-2)");
    if (Blanc(f.TypeCode))
        r << QStringLiteral("le type de la facture manque (BT-3)");
    if (Blanc(f.Devise))
        r << QStringLiteral("la devise manque (BT-5)");
    if (Blanc(f.Vendeur.Nom))
        r << QStringLiteral("le nom du vendeur manque (BT-27)");
    if (Blanc(f.Vendeur.Adresse.Pays))
        r << QStringLiteral("le pays du vendeur manque (BT-40)");
    if (Blanc(f.Acheteur.Nom))
        r << QStringLiteral("le nom de l'acheteur manque (BT-44)");
    if (Blanc(f.Acheteur.Adresse.Pays))
        r << QStringLiteral("le pays de l'acheteur manque (BT-55)");
    if (f.Lignes.isEmpty())
        r << QStringLiteral("la facture n'a aucune ligne (BG-25)");

    Somme lignes = 0;
    for (const TxFeLigne& l : f.Lignes) {
        const QString n = Rogner(l.Numero);
        if (Blanc(l.Designation))
            r << QStringLiteral("ligne %1 : la désignation manque (BT-153)").arg(n);
        if (Blanc(l.Unite))
            r << QStringLiteral("ligne %1 : l'unité manque (BT-130)").arg(n);
        if (Blanc(l.Categorie))
            r << QStringLiteral("ligne %1 : la catégorie de TVA manque (BT-151)").arg(n);
        if (l.PrixNet < 0)
            r << QStringLiteral("ligne %1 : un prix net ne peut pas être négatif (BT-146)").arg(n);
        if (!MontantLigneJuste(l))
            r << QStringLiteral("%1ligne %2 : %3 ne vaut pas %4 x %5, remises et charges comprises (BT-131)")
                     .arg(av, n, TexteMontant(l.MontantNet), TexteNombre(l.Quantite), TexteNombre(l.PrixNet));
        lignes += Unites(l.MontantNet);
    }

    // Each total is compared with the stated figures one step before it, not with recomputed ones.
    // If TotalLignes alone is wrong, BT-106 and BT-109 are reported, but the TTC and the net
    // amount still pass.
    if (!Egaux(Unites(f.TotalLignes), lignes))
        r << QStringLiteral("le total des lignes %1 ne vaut pas leur somme %2 (BT-106)")
                 .arg(TexteMontant(f.TotalLignes), TexteSomme(lignes));
    if (!Egaux(Unites(f.TotalHt), Unites(f.TotalLignes) - Unites(f.TotalRemises) + Unites(f.TotalCharges)))
        r << QStringLiteral("le total HT ne vaut pas lignes - remises + charges (BT-109)");
    Somme tva = 0;
    for (const TxFeTva& t : f.Tva)
        tva += Unites(t.Montant);
    if (!Egaux(Unites(f.TotalTva), tva))
        r << QStringLiteral("le total de TVA ne vaut pas la somme des TVA par taux (BT-110)");
    if (!Egaux(Unites(f.TotalTtc), Unites(f.TotalHt) + Unites(f.TotalTva)))
        r << QStringLiteral("le TTC ne vaut pas HT + TVA (BT-112)");
    if (!Egaux(Unites(f.NetAPayer), Unites(f.TotalTtc) - Unites(f.DejaPaye) + Unites(f.Arrondi)))
        r << QStringLiteral("le net à payer ne vaut pas TTC - déjà payé + arrondi (BT-115)");

    for (const TxFeTva& t : f.Tva) {
        const QString cat = Rogner(t.Categorie);
        const QString taux = TexteNombre(t.Taux);
        // Gathers what the lines and the document allowances and charges put under this category
        // and rate. Two groups with the same pair are each compared with the full sum.
        Somme base = 0;
        for (const TxFeLigne& l : f.Lignes)
            if (MemeTva(l.Categorie, l.TauxTva, t.Categorie, t.Taux))
                base += Unites(l.MontantNet);
        for (const TxFeRemiseCharge& rc : f.RemisesCharges)
            if (MemeTva(rc.Categorie, rc.TauxTva, t.Categorie, t.Taux))
                base += rc.EstCharge ? Unites(rc.Montant) : -Unites(rc.Montant);
        if (!Egaux(Unites(t.Base), base))
            r << QStringLiteral("TVA %1 à %2 % : la base %3 ne vaut pas lignes - remises + charges = %4 (BT-116)")
                     .arg(cat, taux, TexteMontant(t.Base), TexteSomme(base));
        const double ecart = std::fabs(t.Montant.VersDouble() - t.Base.VersDouble() * t.Taux / 100);
        // On a base of 100.00 at 20 %, a VAT of 20.01 passes, 20.50 gives a warning and 21.01 an
        // error. The negated test also sends a rate that is not a number here, since any
        // comparison with NaN is false.
        if (!(ecart <= 1.00 + 1e-9))
            r << QStringLiteral("TVA %1 à %2 % : %3 ne vaut pas %4 x %5 % (BT-117)")
                     .arg(cat, taux, TexteMontant(t.Montant), TexteMontant(t.Base), taux);
        else if (ecart > 0.01 + 1e-9)
            r << QStringLiteral("%1TVA %2 à %3 % : %4 s'écarte de plus d'un centime de %5 x %6 % (BT-117)")
                     .arg(av, cat, taux, TexteMontant(t.Montant), TexteMontant(t.Base), taux);
        if (cat == u"S" && t.Taux <= 0)
            r << QStringLiteral("TVA au taux normal sans taux (BT-119)");
        static const QStringList Exoneres = {QStringLiteral("E"), QStringLiteral("AE"), QStringLiteral("K"),
                                             QStringLiteral("G"), QStringLiteral("O")};
        // A reason given either as text or as a code is enough.
        if (Exoneres.contains(cat) && Blanc(t.MotifExoneration) && Blanc(t.CodeExoneration))
            r << QStringLiteral("TVA %1 sans motif d'exonération (BT-120 ou BT-121)").arg(cat);
    }

    // The loop above starts from the groups and cannot name a line that fits none of them; this
    // one looks from the lines.
    for (const TxFeLigne& l : f.Lignes) {
        bool trouvee = false;
        for (const TxFeTva& t : f.Tva)
            trouvee = trouvee || MemeTva(l.Categorie, l.TauxTva, t.Categorie, t.Taux);
        if (!trouvee)
            r << QStringLiteral("ligne %1 : sa TVA %2 à %3 % n'a pas de ventilation (BG-23)")
                     .arg(Rogner(l.Numero), Rogner(l.Categorie), TexteNombre(l.TauxTva));
    }
    return r;
}

QStringList SansAvertissements(const QStringList& messages)
{
    QStringList r;
    // The mark counts only at the start of a message, so a new warning in ControlerFacture must
    // put it first.
    for (const QString& m : messages)
        if (!m.startsWith(PrefixeAvertissement))
            r << m;
    return r;
}

} // namespace zov
