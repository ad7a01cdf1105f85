/*
 * Builds the e-invoice from a sales document and its context. One TxConversion serves one
 * document: Convertir fills the invoice in steps that lean on each other, the nature steering the
 * VAT categories, the lines giving the rates that uncoded charges borrow, and the breakdown
 * balancing lines and charges against the document's bases. The totals are computed at the end and
 * compared with the document's. Missing or guessed data becomes a note in the invoice and the
 * conversion goes on.
 */
#include "einvoice/Conversion.h"

#include "core/FormatNombre.h"
#include "core/Types.h"
#include "einvoice/CodesNormes.h"
#include "einvoice/Eligibilite.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/Mentions.h"

#include <cfenv>
#include <cmath>

namespace zov::TxFactureElectronique {

namespace {

// Rates up to 0.00001 apart count as one; the tiny extra term absorbs binary error when the gap is
// exactly that. 20 and 20.00001 match, 20 and 20.0001 do not.
bool MemeTaux(double a, double b) { return std::fabs(a - b) <= 0.00001 + 1e-12; }

bool Blanc(const QString& s) { return Rogner(s).isEmpty(); }

bool Particulier(const TxFeContexte& c)
{
    return c.ClientStatut.compare(QLatin1String("PARTICULIER"), Qt::CaseInsensitive) == 0;
}

// Six decimals, a half to the even neighbour, from the value's 15 significant digits.
double Arrondi6(double v)
{
    // Going through 15 digits of text removes binary noise that could push a half to the wrong
    // side. The rounding mode belongs to the whole thread, so it is put back afterwards. In
    // nearbyint, 2.5 goes to 2 and 3.5 to 4.
    const double propre = QString::number(v, 'g', 15).toDouble();
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(propre * 1e6) / 1e6;
    std::fesetround(mode);
    return r;
}

// Plain decimal text in the program's number format, for the notes.
QString Texte(Monnaie m) { return FormaterAuPlus(m.VersDouble(), 4); }

QString Designation(const TxLigneVente& l)
{
    // The pair of line-end characters is replaced first so that it leaves one blank and not two. A
    // line without a label is named by its reference.
    QString t = l.Libelle;
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ').replace(u'\r', u' ');
    t = Rogner(t);
    return t.isEmpty() ? Rogner(l.Reference) : t;
}

// The contact is not compared, so a different contact alone does not make a separate delivery
// address.
bool MemesAdresses(const TxAdressePiece& a, const TxAdressePiece& b)
{
    const auto eq = [](const QString& x, const QString& y) { return Rogner(x).compare(Rogner(y), Qt::CaseInsensitive) == 0; };
    return eq(a.Nom, b.Nom) && eq(a.Adresse, b.Adresse) && eq(a.CodePostal, b.CodePostal) && eq(a.Ville, b.Ville)
        && eq(a.Pays, b.Pays);
}

// Holds references to the document and the context, which must both outlive it, and builds the
// invoice in F. Its private steps rely on what earlier ones left in the fields, so their order in
// Convertir matters.
class TxConversion {
public:
    TxConversion(const TxPieceVente& p, const TxFeContexte& c) : P(p), C(c) {}
    TxFacture Convertir();

private:
    void Acheteur();
    void Nature();
    void Lignes();
    void Livraison();
    void Charge(Monnaie montant, const QString& codeTva, double taux, const QString& motif, const QString& codeMotif);
    QStringList MotifsRemise() const;
    void Ventilation();
    void Mentions();
    void Comparer();
    void NoterTaux(double taux);
    // The VAT code the document gives that rate (TxPiecesVente::CodeDuTaux).
    QString CodeDuTaux(double taux) const;

    const TxPieceVente& P;
    const TxFeContexte& C;
    TxFacture F;
    bool FBiens = false;
    bool FServices = false;
    // Set when the nature came from the deposit's origin; the lines then follow the document's
    // nature instead of their own articles.
    bool FDeLOrigine = false;
    // One value for the whole document, given to CategorieTva for lines, charges and breakdown
    // alike.
    bool FServicesSeuls = false;
    // The distinct rates met so far on lines and on charges with a VAT code, in order of
    // appearance.
    QVector<double> FTaux;
};

TxFacture TxConversion::Convertir()
{
    F.Vider();
    // The context's gaps are copied first, so they come before those found during the conversion.
    for (const QString& m : C.Manques)
        F.NoterManque(m);

    // Type code.
    F.TypeCode = CodeType(P.TypePiece);
    // A type code forced in the context wins over the one drawn from the document's type. When
    // both are empty, the document is converted as a "380" with a note, which allows a trial on
    // something other than an invoice.
    if (!Blanc(C.TypeCode))
        F.TypeCode = C.TypeCode;
    if (F.TypeCode.isEmpty()) {
        F.TypeCode = QStringLiteral("380");
        F.NoterManque(QStringLiteral("document qui n'est pas une facture : converti comme une facture, pour essai"));
    }
    const bool avoir = F.TypeCode == u"381" || F.TypeCode == u"503";

    for (const TxFeFactureAnterieure& fa : C.FacturesAnterieures)
        F.AjouterFactureAnterieure(fa.Numero, fa.Date);
    // The cited invoices must already be added here, since the test looks at the result and not at
    // the context.
    if (avoir && F.FacturesAnterieures.isEmpty())
        F.NoterManque(QStringLiteral("avoir sans la facture qu'il corrige (BT-25) : la règle française BR-FR-CO-05 le refuse"));

    F.Numero = P.NumeroAffiche();
    if (F.Numero.isEmpty()) {
        F.Numero = QStringLiteral("BROUILLON-") + QString::number(P.Id);
        F.NoterManque(QStringLiteral("document non numéroté : numéro de brouillon"));
    }

    F.DateEmission = P.DatePiece;
    if (!Blanc(P.Devise))
        F.Devise = P.Devise;
    F.ReferenceCommande = P.ReferenceClient;
    F.AjouterNote(P.Objet, QString());

    F.Vendeur = C.Vendeur;
    Acheteur();
    Nature();
    Lignes();
    Livraison();

    // Charges come after the lines because one without a VAT code borrows a rate from them. The
    // carriage comes first, so its own coded rate is also available to the charges that follow.
    Charge(P.PortHt, P.PortCodeTva, P.PortTauxTva, QStringLiteral("Port"), QStringLiteral("FC"));
    Charge(P.FraisHt, P.FraisCodeTva, P.FraisTauxTva, QStringLiteral("Frais"), QString());
    // Only positive free lines become charges here. Negative ones come back through the balancing
    // allowance in Ventilation, with their label among its reasons.
    for (const TxLigneLibre& l : P.Libres)
        if (l.Montant > Monnaie()) {
            const QString motif = Rogner(l.Libelle);
            Charge(l.Montant, l.CodeTva, l.TauxTva, motif.isEmpty() ? QStringLiteral("Frais") : motif, QString());
        }

    // Must follow every call to Charge, since it compares the charges and the lines with the
    // document's bases.
    Ventilation();
    Mentions();

    F.ConditionsPaiement = C.LibelleReglement;
    // A due date written on the document wins over the one worked out from the payment mode.
    F.DateEcheance = P.DateEcheance.EstVide() ? C.DateEcheance : P.DateEcheance;
    if (Blanc(F.ConditionsPaiement) && F.DateEcheance.EstVide())
        F.NoterManque(QStringLiteral("mode de règlement : ni conditions ni échéance (BT-20, BT-9)"));
    F.MoyenPaiement = C.MoyenPaiement;
    F.Iban = C.Iban;
    F.Bic = C.Bic;
    if (C.OptionDebits)
        F.CodeDateTva = QStringLiteral("3");
    F.DejaPaye = P.AcomptesFactures;

    F.CalculerTotaux();
    Comparer();
    return F;
}

void TxConversion::Acheteur()
{
    const TxAdressePiece& a = P.Facturation;
    TxFePartie& b = F.Acheteur;
    b.Nom = a.Nom;
    b.Adresse.PoserLignes(a.Adresse);
    b.Adresse.CodePostal = a.CodePostal;
    b.Adresse.Ville = a.Ville;
    b.Adresse.Pays = a.Pays;
    b.Contact.Nom = a.Contact;
    b.AdresseElectronique = C.ClientAdresseElectronique;
    // A private person is given a name and address only, and no note complains about the missing
    // identifiers.
    if (Particulier(C))
        return;
    const QString chiffres = GarderChiffres(C.ClientIdentifiant);
    if (C.ClientTypeIdentifiant == 1) {
        b.IdentifiantLegal = {SirenDe(C.ClientIdentifiant), QStringLiteral("0002")};
        if (chiffres.size() == 14)
            b.Identifiant = {chiffres, QStringLiteral("0009")};
        // An absent number and a wrong check digit get different notes. The number that fails the
        // check still stays in the invoice.
        if (b.IdentifiantLegal.EstVide())
            F.NoterManque(QStringLiteral("SIREN du client absent ou illisible (BT-47)"));
        else if (!SirenValide(b.IdentifiantLegal.Valeur))
            F.NoterManque(QStringLiteral("SIREN du client invalide (clé de Luhn) (BT-47)"));
    } else if (C.ClientTypeIdentifiant == 8 && !chiffres.isEmpty()) {
        b.Identifiant = {chiffres, QStringLiteral("0060")};
    }
    // A VAT number stored for a customer who is neither marked as taxable nor billed in the EU is
    // left out without a note.
    if (C.ClientAssujetti || C.ZoneFacturation == u"UE")
        b.NumeroTva = C.ClientNumeroTva;
    if (b.AdresseElectronique.EstVide())
        F.NoterManque(QStringLiteral("adresse électronique de facturation du client (BT-49)"));
}

// Sets the goods and services flags, which Lignes, Charge and Ventilation use, so it must run
// before them.
void TxConversion::Nature()
{
    NaturesPiece(P, C.Natures, FBiens, FServices);
    // For these two deposit types the origin's nature replaces what the lines say. An origin
    // without a known letter leaves the flags taken from the lines.
    if ((F.TypeCode == u"386" || F.TypeCode == u"503")
        && (C.NatureOrigine == u"B" || C.NatureOrigine == u"S" || C.NatureOrigine == u"M")) {
        FBiens = C.NatureOrigine == u"B" || C.NatureOrigine == u"M";
        FServices = C.NatureOrigine == u"S" || C.NatureOrigine == u"M";
        FDeLOrigine = true;
    }
    FServicesSeuls = FServices && !FBiens;
    const QString lettre = FBiens && FServices ? QStringLiteral("M") : FServicesSeuls ? QStringLiteral("S") : QStringLiteral("B");
    // Goods and services on a "380" that deducts deposits give "M4"; services alone without
    // deposits give "S1". A document with neither flag counts as "B".
    F.CadreFacturation = lettre + (F.TypeCode == u"380" && !P.AcomptesFactures.EstNul() ? u'4' : u'1');
}

void TxConversion::NoterTaux(double taux)
{
    // The first value met stands for every rate within the tolerance.
    for (double t : std::as_const(FTaux))
        if (MemeTaux(t, taux))
            return;
    FTaux << taux;
}

QString TxConversion::CodeDuTaux(double taux) const { return TxPiecesVente::CodeDuTaux(P, taux); }

void TxConversion::Lignes()
{
    for (qsizetype i = 0; i < P.Lignes.size(); ++i) {
        const TxLigneVente& l = P.Lignes[i];
        // The lines the page prints.
        if (!l.Compte() || !l.EstArticle() || !TxPiecesVente::LigneImprimee(P, int(i)))
            continue;
        TxFeLigne e;
        e.Numero = QString::number(l.Ordre);
        e.Designation = Designation(l);
        e.ReferenceVendeur = l.Reference;
        e.Quantite = l.Quantite;
        bool inconnue = false;
        e.Unite = UniteNormee(l.Unite, C, inconnue);
        if (inconnue)
            F.NoterManque(QStringLiteral("unité « ") + l.Unite + QStringLiteral(" » sans code normalisé : C62 (l'unité)"));
        const double prix = l.PrixUnitaireHt.VersDouble();
        // The discount is rounded and the net price is the difference, so gross, discount and net
        // agree with each other: 12.50 at 10 % gives 1.25 and 11.25.
        if (l.Remise != 0) {
            e.PrixBrut = prix;
            e.RemisePrix = Arrondi6(prix * l.Remise / 100);
            e.PrixNet = e.PrixBrut - e.RemisePrix;
        } else {
            e.PrixNet = prix;
        }
        // Taken from the document and not recomputed from quantity and price, so the document's
        // own rounding is kept.
        e.MontantNet = l.MontantHt;
        e.TauxTva = l.TauxTva;
        if (FDeLOrigine) {
            e.EstService = FServicesSeuls;
        } else {
            bool service = false, bien = false;
            NatureLigne(P, C.Natures, i, service, bien);
            e.EstService = service && !bien;
        }
        // Uses the document's flag and not the line's: when the category is deduced for an EU
        // customer at 0 %, a service line in a mixed document gets "K", not "AE".
        e.Categorie = CategorieTva(l.TauxTva, FServicesSeuls, l.CodeTva, C, F).Categorie;
        NoterTaux(l.TauxTva);
        F.Lignes << e;
    }
}

void TxConversion::Livraison()
{
    // Reads the categories set by Lignes, so it must run after it. An intra-community delivery
    // states its address even when it equals the billing address.
    bool intracom = false;
    for (const TxFeLigne& l : std::as_const(F.Lignes))
        intracom = intracom || l.Categorie == u"K";
    const TxAdressePiece& a = P.Livraison;
    if (!a.EstVide() && (intracom || !MemesAdresses(a, P.Facturation))) {
        F.LivraisonNom = a.Nom;
        F.LivraisonAdresse.PoserLignes(a.Adresse);
        F.LivraisonAdresse.CodePostal = a.CodePostal;
        F.LivraisonAdresse.Ville = a.Ville;
        F.LivraisonAdresse.Pays = a.Pays;
    }
    F.DateLivraison = P.DateLivraison.EstVide() ? C.DateLivraison : P.DateLivraison;
    // The period is taken as a pair: a single bound on the document is enough to leave both bounds
    // of the context aside, so the two sources never mix.
    if (!P.PeriodeDu.EstVide() || !P.PeriodeAu.EstVide()) {
        F.PeriodeDebut = P.PeriodeDu;
        F.PeriodeFin = P.PeriodeAu;
    } else {
        F.PeriodeDebut = C.LivraisonDu;
        F.PeriodeFin = C.LivraisonAu;
    }
    F.ReferenceExpedition = C.BonLivraison;
    // Last resort, reached only when neither the document nor its delivery notes gave a date or a
    // period.
    if (intracom && F.DateLivraison.EstVide() && F.PeriodeDebut.EstVide() && F.PeriodeFin.EstVide()) {
        F.DateLivraison = P.DatePiece;
        F.NoterManque(QStringLiteral("date de livraison prise à la date de la facture (livraison intracommunautaire, BT-72)"));
    }
}

// Adds one charge, or an allowance for a negative amount. Without a VAT code it takes the highest
// rate noted so far: with lines at 5.5 and 20, it gets 20. With no rate to borrow, the amount is
// left out and noted.
void TxConversion::Charge(Monnaie montant, const QString& codeTva, double taux, const QString& motif, const QString& codeMotif)
{
    if (montant.EstNul())
        return;
    double utilise = taux;
    if (!Blanc(codeTva)) {
        NoterTaux(taux);
    } else if (FTaux.isEmpty()) {
        F.NoterManque(motif + QStringLiteral(" sans ligne ni code de TVA : le document ne lui donne aucune TVA"));
        return;
    } else {
        utilise = FTaux.first();
        for (double t : std::as_const(FTaux))
            utilise = qMax(utilise, t);
    }
    TxFeRemiseCharge rc;
    rc.EstCharge = montant > Monnaie();
    // The amount is stored without its sign and EstCharge carries the direction: -8 becomes an
    // allowance of 8.
    rc.Montant = montant > Monnaie() ? montant : -montant;
    rc.Motif = motif;
    rc.CodeMotif = codeMotif;
    rc.TauxTva = utilise;
    rc.Categorie = CategorieTva(utilise, FServicesSeuls, CodeDuTaux(utilise), C, F).Categorie;
    F.RemisesCharges << rc;
}

// Lists the reasons that may explain why a base is lower than the lines and charges add up to;
// Ventilation joins them into one text.
QStringList TxConversion::MotifsRemise() const
{
    QStringList r;
    if (!P.TotalRemisePied.EstNul())
        r << QStringLiteral("remise");
    if (!P.TotalEscompte.EstNul())
        r << QStringLiteral("escompte");
    for (const TxLigneLibre& l : P.Libres)
        if (l.Montant < Monnaie()) {
            const QString t = Rogner(l.Libelle);
            r << (t.isEmpty() ? QStringLiteral("remise") : t);
        }
    for (const TxLigneVente& l : P.Lignes)
        if (l.EstRemise() && l.Compte() && !l.MontantHt.EstNul()) {
            r << QStringLiteral("remise sur un groupe de lignes");
            // One group discount is enough to cite the reason, so it appears once however many
            // such lines there are.
            break;
        }
    return r;
}

void TxConversion::Ventilation()
{
    const QStringList motifs = MotifsRemise();
    QString motifRemise = motifs.isEmpty() ? QStringLiteral("Remise") : motifs.join(QStringLiteral(", "));
    // The text is never empty, because each reason falls back on a word, so a first character
    // exists to be capitalised.
    motifRemise[0] = motifRemise[0].toUpper();
    const QVector<TxVentilationTva> lignes = TxPiecesVente::VentilationTva(P);
    // Kept apart until the loop ends, so the sums count only the charges added before this step.
    QVector<TxFeRemiseCharge> ajustements;
    for (const TxVentilationTva& v : lignes) {
        const TxCategorieTva cat = CategorieTva(v.Taux, FServicesSeuls, CodeDuTaux(v.Taux), C, F);
        TxFeTva t;
        t.Taux = v.Taux;
        t.Base = v.Base;
        t.Montant = v.Tva;
        t.Categorie = cat.Categorie;
        t.MotifExoneration = cat.Motif;
        t.CodeExoneration = cat.Vatex;
        F.Tva << t;

        // Adds up lines and charges at this rate to compare them with the document's base, which
        // is taken as right.
        Monnaie somme;
        for (const TxFeLigne& l : std::as_const(F.Lignes))
            if (MemeTaux(l.TauxTva, v.Taux))
                somme += l.MontantNet;
        for (const TxFeRemiseCharge& rc : std::as_const(F.RemisesCharges))
            if (MemeTaux(rc.TauxTva, v.Taux))
                somme += rc.EstCharge ? rc.Montant : -rc.Montant;
        const Monnaie ecart = somme - v.Base;
        if (ecart.EstNul())
            continue;
        TxFeRemiseCharge rc;
        // With 110 in lines and charges and a base of 104.50, the gap of 5.50 becomes an allowance
        // with the discount reasons. With 99.99 against 100.00 it becomes a charge of 0.01 for
        // rounding.
        rc.EstCharge = ecart < Monnaie();
        rc.Montant = ecart < Monnaie() ? -ecart : ecart;
        rc.Categorie = t.Categorie;
        rc.TauxTva = v.Taux;
        if (rc.EstCharge) {
            rc.Motif = QStringLiteral("Ajustement d'arrondi");
        } else {
            rc.Motif = motifRemise;
            rc.CodeMotif = QStringLiteral("95");
        }
        ajustements << rc;
    }
    F.RemisesCharges << ajustements;
}

void TxConversion::Mentions()
{
    // The notes are the mentions the print gives the same document.
    const TxSituationsMention situations = TxPiecesVente::MotifsDuDocument(P, C.Tvas, C.RegimeTva).Situations;
    for (const TxFeMentionContexte& m : C.Mentions) {
        // A mention without a note code is left out of the invoice.
        if (m.CodeNote.isEmpty() || m.Texte.isEmpty())
            continue;
        if (TxMentions::Applicable(m.Code, m.Quand, situations))
            F.AjouterNote(m.Texte, m.CodeNote);
    }
    if (C.Mentions.isEmpty())
        F.NoterManque(QStringLiteral("aucune mention : pénalités, indemnité de 40 €, escompte (BT-22)"));
}

// Corrects nothing: the invoice keeps its computed totals, and the note shows each computed figure
// before the document's own.
void TxConversion::Comparer()
{
    const auto ecart = [](Monnaie a, Monnaie b) { return !MontantsEgaux(a, b); };
    if (ecart(F.TotalHt, P.TotalHtNet) || ecart(F.TotalTva, P.TotalTva) || ecart(F.TotalTtc, P.TotalTtc))
        F.NoterManque(QStringLiteral("ÉCART avec le document : HT %1 / %2, TVA %3 / %4, TTC %5 / %6")
                          .arg(Texte(F.TotalHt), Texte(P.TotalHtNet), Texte(F.TotalTva), Texte(P.TotalTva), Texte(F.TotalTtc),
                               Texte(P.TotalTtc)));
    // Asks the document's own type, since F.TypeCode is never empty by now. A trial conversion of
    // another kind of document is thus not compared on the net to pay.
    if (!CodeType(P.TypePiece).isEmpty() && ecart(F.NetAPayer, P.NetAPayer))
        F.NoterManque(QStringLiteral("ÉCART avec le document : net à payer %1 / %2").arg(Texte(F.NetAPayer), Texte(P.NetAPayer)));
}

} // namespace

TxFacture Convertir(const TxPieceVente& piece, const TxFeContexte& contexte)
{
    // A new object for each call means no rates or flags carry over from another document.
    return TxConversion(piece, contexte).Convertir();
}

} // namespace zov::TxFactureElectronique
