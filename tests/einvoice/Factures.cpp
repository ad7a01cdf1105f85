/*
 * Provides sample invoices and the means to check the XML made from them. FacturesTypes derives
 * each sample from the common invoice built by Base and changes what its VAT case needs. Ecarts
 * compares two invoices field by field and names the differences, for instance after a write and a
 * read back. ValiderSchema and ValiderRegles run xmllint and Saxon through Lancer and turn their
 * results into test failures. The paths of the norms start from the environment variable
 * ZOV_RACINE.
 */
#include "tests/einvoice/Factures.h"
#include "tests/support/Controles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zov::test {

namespace {

DateHeure Le(int a, int m, int j) { return DateHeure::Depuis(a, m, j); }

// Reads an amount from text such as "86.8", which keeps it an exact decimal instead of passing
// through a double. Callers must give a well-formed number with a point.
Monnaie Mt(const char* texte)
{
    Monnaie m;
    Monnaie::Lire(QString::fromLatin1(texte), m);
    return m;
}

// The common ground of the samples: a French seller, a French buyer, notes and payment details,
// but no lines, VAT or totals. Samples that need another buyer or no payment replace these parts
// themselves.
TxFacture Base(const QString& numero)
{
    TxFacture f;
    f.Vider();
    f.Numero = numero;
    f.DateEmission = Le(2024, 5, 15);
    // 15 May plus 30 days is 14 June, in line with the payment terms set at the end. Move the
    // dates and the text together.
    f.DateEcheance = Le(2024, 6, 14);
    f.ReferenceAcheteur = QStringLiteral("BC-77");
    f.ReferenceCommande = QStringLiteral("CDE-2024-118");
    f.AjouterNote(QStringLiteral("Pénalités de retard : trois fois le taux d'intérêt légal."), QStringLiteral("PMD"));
    f.AjouterNote(QStringLiteral("Indemnité forfaitaire pour frais de recouvrement : 40 €"), QStringLiteral("PMT"));
    // This note has no subject code, and its text holds &, < and >, which an XML writer must
    // escape and a reader must give back unchanged.
    f.AjouterNote(QStringLiteral("Merci de votre confiance & à bientôt <atelier>"), QString());

    TxFePartie& v = f.Vendeur;
    v.Nom = QStringLiteral("Garage des Tilleuls SARL");
    v.NomCommercial = QStringLiteral("Garage des Tilleuls");
    v.IdentifiantLegal = {QStringLiteral("732829320"), QStringLiteral("0002")};
    // The number contains a space, and the buyer's is spaced differently. Output that needs the
    // compact form has to strip them.
    v.NumeroTva = QStringLiteral("FR44 732829320");
    v.InfosJuridiques = QStringLiteral("SARL au capital de 10 000 €, RCS Lyon 732 829 320");
    v.AdresseElectronique = {QStringLiteral("732829320"), QStringLiteral("0225")};
    // The seller's address is given as one text with a line break, to be split by PoserLignes; the
    // buyer's sets its line directly.
    v.Adresse.PoserLignes(QStringLiteral("12 rue des Tilleuls\r\nBâtiment B"));
    v.Adresse.CodePostal = QStringLiteral("69003");
    v.Adresse.Ville = QStringLiteral("Lyon");
    v.Adresse.Pays = QStringLiteral("FR");
    v.Contact = {QStringLiteral("Service comptable"), QStringLiteral("04 72 00 00 00"), QStringLiteral("compta@tilleuls.example")};

    TxFePartie& a = f.Acheteur;
    a.Nom = QStringLiteral("Transports Martin SAS");
    // An identifier without a scheme, unlike the legal one on the next line, so both forms occur
    // in each sample that keeps this buyer.
    a.Identifiant = {QStringLiteral("CLI-0042"), QString()};
    a.IdentifiantLegal = {QStringLiteral("552100554"), QStringLiteral("0002")};
    a.NumeroTva = QStringLiteral("FR 12 552100554");
    a.AdresseElectronique = {QStringLiteral("552100554"), QStringLiteral("0225")};
    a.Adresse.Ligne1 = QStringLiteral("3 avenue de la Gare");
    a.Adresse.CodePostal = QStringLiteral("75010");
    a.Adresse.Ville = QStringLiteral("Paris");
    a.Adresse.Pays = QStringLiteral("FR");

    f.MoyenPaiement = QStringLiteral("30");
    f.Iban = QStringLiteral("FR76 3000 6000 0112 3456 7890 189");
    f.Bic = QStringLiteral("AGRIFRPP");
    f.ReferencePaiement = numero;
    f.ConditionsPaiement = QStringLiteral("30 jours date de facture");
    return f;
}

// The net amount is given by the caller, not worked out. It must equal quantity x price / base
// quantity, less the allowances of the line, or the invoice will not add up under the business
// rules.
TxFeLigne Ligne(const QString& numero, const QString& designation, double quantite, const QString& unite, double prix,
                const char* net, const QString& categorie, double taux)
{
    TxFeLigne l;
    l.Numero = numero;
    l.Designation = designation;
    l.Quantite = quantite;
    l.Unite = unite;
    l.PrixNet = prix;
    l.MontantNet = Mt(net);
    l.Categorie = categorie;
    l.TauxTva = taux;
    return l;
}

// One entry of the VAT breakdown. The base has to be the sum of the lines of that category and
// rate, corrected by the document's allowances and charges. The exemption code and reason are
// given for the zero-rated categories and left empty for ordinary VAT.
TxFeTva Tva(const QString& categorie, double taux, const char* base, const char* montant, const QString& code = QString(),
            const QString& motif = QString())
{
    TxFeTva t;
    t.Categorie = categorie;
    t.Taux = taux;
    t.Base = Mt(base);
    t.Montant = Mt(montant);
    t.CodeExoneration = code;
    t.MotifExoneration = motif;
    return t;
}

} // namespace

// Each entry pairs a short case name with its invoice. The blocks follow one order: lines,
// allowances and VAT first, CalculerTotaux next, and the copy into the list last, because a change
// made after that copy would not reach the result.
QVector<QPair<QString, TxFacture>> FacturesTypes()
{
    QVector<QPair<QString, TxFacture>> r;

    TxFacture biens = Base(QStringLiteral("FA-2024-0001"));
    {
        TxFeLigne pneus = Ligne(QStringLiteral("1"), QStringLiteral("Pneu 205/55 R16 91V"), 4, QStringLiteral("C62"), 85.5,
                                "342", QStringLiteral("S"), 20);
        // The gross price less the discount gives the net price, 90 - 4.5 = 85.5, and 4 x 85.5 =
        // 342 is the net amount of the line.
        pneus.PrixBrut = 90;
        pneus.RemisePrix = 4.5;
        pneus.ReferenceVendeur = QStringLiteral("PN-20555R16");
        pneus.Description = QStringLiteral("Été, indice de charge 91");
        pneus.Note = QStringLiteral("Montage compris");
        TxFeLigne huile = Ligne(QStringLiteral("2"), QStringLiteral("Huile moteur 5W30"), 5, QStringLiteral("LTR"), 12.4, "62",
                                QStringLiteral("S"), 20);
        huile.QuantiteBase = 1; // per one unit: not written
        // The price is for a hundred pieces: 200 x 15 / 100 = 30. Without the base quantity set
        // below, the same line would be worth 3000.
        TxFeLigne joints = Ligne(QStringLiteral("3"), QStringLiteral("Joints de vidange"), 200, QStringLiteral("C62"), 15, "30",
                                 QStringLiteral("S"), 20);
        joints.QuantiteBase = 100;
        biens.Lignes = {pneus, huile, joints};
        // 342 + 62 + 30 = 434, and 20 % of it is 86.8.
        biens.Tva = {Tva(QStringLiteral("S"), 20, "434", "86.8")};
        biens.CodeDateTva = QStringLiteral("3");
        biens.CalculerTotaux();
        r << qMakePair(QStringLiteral("biens"), biens);
    }

    TxFacture services = Base(QStringLiteral("FA-2024-0002"));
    {
        // A quantity with decimals: 2.5 x 65 = 162.5.
        TxFeLigne mo = Ligne(QStringLiteral("1"), QStringLiteral("Main-d'œuvre mécanique"), 2.5, QStringLiteral("HUR"), 65,
                             "162.5", QStringLiteral("S"), 20);
        mo.EstService = true;
        TxFeLigne transport = Ligne(QStringLiteral("2"), QStringLiteral("Transport de personne"), 1, QStringLiteral("C62"), 50, "50",
                                    QStringLiteral("S"), 10);
        transport.EstService = true;
        services.Lignes = {mo, transport};
        // The category is the same but the rates differ, so there are two entries: 162.5 at 20 %
        // gives 32.5, and 50 at 10 % gives 5.
        services.Tva = {Tva(QStringLiteral("S"), 20, "162.5", "32.5"), Tva(QStringLiteral("S"), 10, "50", "5")};
        services.PeriodeDebut = Le(2024, 5, 1);
        services.PeriodeFin = Le(2024, 5, 31);
        services.CodeDateTva = QStringLiteral("432");
        services.ReferenceContrat = QStringLiteral("CT-ENTRETIEN-2024");
        services.CalculerTotaux();
        r << qMakePair(QStringLiteral("services"), services);
    }

    TxFacture remises = Base(QStringLiteral("FA-2024-0003"));
    {
        TxFeLigne plaquettes = Ligne(QStringLiteral("1"), QStringLiteral("Plaquettes de frein"), 2, QStringLiteral("C62"), 45.25,
                                     "90.5", QStringLiteral("S"), 20);
        // The net amount is the one after the line's own allowance: 2 x 62 = 124, less the
        // promotion of 5, makes 119.
        TxFeLigne disques = Ligne(QStringLiteral("2"), QStringLiteral("Disques de frein"), 2, QStringLiteral("C62"), 62, "119",
                                  QStringLiteral("S"), 20);
        TxFeRemiseCharge promo;
        promo.Montant = Mt("5");
        promo.Motif = QStringLiteral("Promotion du mois");
        promo.CodeMotif = QStringLiteral("95");
        promo.Categorie = QStringLiteral("S"); // ignored on a line
        promo.TauxTva = 20;
        disques.RemisesCharges = {promo};
        remises.Lignes = {plaquettes, disques};
        // An allowance on the whole document, with its base and percentage: the lines make 90.5 +
        // 119 = 209.5, and 10 % of that is 20.95.
        TxFeRemiseCharge fidelite;
        fidelite.Montant = Mt("20.95");
        fidelite.Base = Mt("209.5");
        fidelite.Pourcentage = 10;
        fidelite.Motif = QStringLiteral("Remise fidélité");
        fidelite.CodeMotif = QStringLiteral("95");
        fidelite.Categorie = QStringLiteral("S");
        fidelite.TauxTva = 20;
        TxFeRemiseCharge port;
        // Allowances and charges share one type; this flag alone turns the amount into an
        // addition.
        port.EstCharge = true;
        port.Montant = Mt("15");
        // No code: CII D16B admits the allowance codes only (UNTDID 5189), not those of charges.
        port.Motif = QStringLiteral("Frais de port");
        port.Categorie = QStringLiteral("S");
        port.TauxTva = 20;
        remises.RemisesCharges = {fidelite, port};
        // The taxable base includes the document's allowance and charge: 209.5 - 20.95 + 15 =
        // 203.55, and 20 % of it is 40.71.
        remises.Tva = {Tva(QStringLiteral("S"), 20, "203.55", "40.71")};
        // The total with tax is 203.55 + 40.71 = 244.26. Less the 50 already paid, plus the
        // rounding of 0.04, 194.30 remains due.
        remises.DejaPaye = Mt("50");
        remises.Arrondi = Mt("0.04");
        remises.CalculerTotaux();
        r << qMakePair(QStringLiteral("remises-charges"), remises);
    }

    TxFacture avoir = Base(QStringLiteral("AV-2024-0001"));
    {
        // The type code is what makes this a credit note: quantity, price and amounts stay
        // positive.
        avoir.TypeCode = QStringLiteral("381");
        // Base fills in the payment details of an invoice to be paid, so they are emptied one by
        // one here.
        avoir.MoyenPaiement.clear();
        avoir.Iban.clear();
        avoir.Bic.clear();
        avoir.ReferencePaiement.clear();
        avoir.ConditionsPaiement.clear();
        // Refers to the number and issue date of the first sample, the invoice that sold the tyres
        // now returned.
        avoir.AjouterFactureAnterieure(QStringLiteral("FA-2024-0001"), Le(2024, 5, 15));
        avoir.Lignes = {Ligne(QStringLiteral("1"), QStringLiteral("Pneu 205/55 R16 91V rendu"), 1, QStringLiteral("C62"), 85.5,
                              "85.5", QStringLiteral("S"), 20)};
        avoir.Tva = {Tva(QStringLiteral("S"), 20, "85.5", "17.1")};
        avoir.CalculerTotaux();
        r << qMakePair(QStringLiteral("avoir"), avoir);
    }

    TxFacture exoneree = Base(QStringLiteral("FA-2024-0004"));
    {
        TxFeLigne formation = Ligne(QStringLiteral("1"), QStringLiteral("Formation à la conduite économique"), 1, QStringLiteral("C62"),
                                    300, "300", QStringLiteral("E"), 0);
        formation.EstService = true;
        exoneree.Lignes = {formation};
        // Exempt lines still need a VAT entry: the full base, a zero amount, and the reason both
        // as a code and in words.
        exoneree.Tva = {Tva(QStringLiteral("E"), 0, "300", "0", QStringLiteral("VATEX-EU-132"),
                            QStringLiteral("Exonération de TVA, article 261-4-4° du CGI"))};
        exoneree.CalculerTotaux();
        r << qMakePair(QStringLiteral("exoneree-E"), exoneree);
    }

    TxFacture autoliquidation = Base(QStringLiteral("FA-2024-0005"));
    {
        autoliquidation.Lignes = {Ligne(QStringLiteral("1"), QStringLiteral("Travaux de carrosserie sous-traités"), 1,
                                        QStringLiteral("C62"), 1200, "1200", QStringLiteral("AE"), 0)};
        // Reverse charge: the buyer accounts for the tax, so the amount is zero here and the entry
        // says why.
        autoliquidation.Tva = {Tva(QStringLiteral("AE"), 0, "1200", "0", QStringLiteral("VATEX-EU-AE"),
                                   QStringLiteral("Autoliquidation"))};
        autoliquidation.CalculerTotaux();
        r << qMakePair(QStringLiteral("autoliquidation-AE"), autoliquidation);
    }

    TxFacture intra = Base(QStringLiteral("FA-2024-0006"));
    {
        TxFePartie& a = intra.Acheteur;
        // Clears the French buyer set by Base before filling in the German one. Otherwise its
        // legal identifier, its customer number and its contact would remain on this invoice.
        a = TxFePartie();
        a.Nom = QStringLiteral("Autohaus Müller GmbH");
        a.NumeroTva = QStringLiteral("DE123456789");
        a.AdresseElectronique = {QStringLiteral("einkauf@mueller.example"), QStringLiteral("EM")};
        a.Adresse.Ligne1 = QStringLiteral("Hauptstraße 5");
        a.Adresse.CodePostal = QStringLiteral("76133");
        a.Adresse.Ville = QStringLiteral("Karlsruhe");
        a.Adresse.Subdivision = QStringLiteral("Baden-Württemberg");
        a.Adresse.Pays = QStringLiteral("DE");
        a.Contact.Nom = QStringLiteral("Frau Schmidt");
        // The goods go to a place other than the buyer's address. For category K, EN 16931 asks
        // for a delivery country and for a delivery date or invoicing period, so these fields are
        // not optional in this sample. The address also fills its three lines.
        intra.LivraisonNom = QStringLiteral("Autohaus Müller, Lager");
        intra.LivraisonAdresse.Ligne1 = QStringLiteral("Industriestraße 12");
        intra.LivraisonAdresse.Ligne2 = QStringLiteral("Tor 3");
        intra.LivraisonAdresse.Ligne3 = QStringLiteral("Halle 2, Rampe B");
        intra.LivraisonAdresse.CodePostal = QStringLiteral("76185");
        intra.LivraisonAdresse.Ville = QStringLiteral("Karlsruhe");
        intra.LivraisonAdresse.Pays = QStringLiteral("DE");
        intra.DateLivraison = Le(2024, 5, 14);
        intra.ReferenceExpedition = QStringLiteral("BL-2024-0310");
        intra.CodeDateTva = QStringLiteral("35");
        intra.Lignes = {Ligne(QStringLiteral("1"), QStringLiteral("Jantes alliage 17 pouces"), 4, QStringLiteral("C62"), 180,
                              "720", QStringLiteral("K"), 0)};
        intra.Tva = {Tva(QStringLiteral("K"), 0, "720", "0", QStringLiteral("VATEX-EU-IC"),
                         QStringLiteral("Livraison intracommunautaire exonérée, article 262 ter I du CGI"))};
        intra.CalculerTotaux();
        r << qMakePair(QStringLiteral("intracommunautaire-K"), intra);
    }

    // The trailing underscore is needed because export is a C++ keyword.
    TxFacture export_ = Base(QStringLiteral("FA-2024-0007"));
    {
        TxFePartie& a = export_.Acheteur;
        // Same reset as for the German buyer. No VAT number is set afterwards, so this buyer has
        // none.
        a = TxFePartie();
        a.Nom = QStringLiteral("Garage du Léman SA");
        a.AdresseElectronique = {QStringLiteral("achats@leman.example"), QStringLiteral("EM")};
        a.Adresse.Ligne1 = QStringLiteral("Route de Lausanne 40");
        a.Adresse.CodePostal = QStringLiteral("1202");
        a.Adresse.Ville = QStringLiteral("Genève");
        a.Adresse.Pays = QStringLiteral("CH");
        export_.Lignes = {Ligne(QStringLiteral("1"), QStringLiteral("Boîte de vitesses reconditionnée"), 1, QStringLiteral("C62"),
                                950, "950", QStringLiteral("G"), 0)};
        // Category G, export outside the Union: zero tax, again with its code and reason.
        export_.Tva = {Tva(QStringLiteral("G"), 0, "950", "0", QStringLiteral("VATEX-EU-G"),
                           QStringLiteral("Exportation hors de l'Union, article 262 I du CGI"))};
        export_.CalculerTotaux();
        r << qMakePair(QStringLiteral("export-G"), export_);
    }
    return r;
}

namespace {

// Collects in R the names of the fields that differ, in the order they are compared. It does not
// stop at the first difference, so one failure shows the whole extent of a loss.
class Comparaison {
public:
    QStringList R;
    // Both values must have the same type, which needs only an == operator. Doubles are compared
    // exactly, so a price of 12.4 has to come back as the very same number.
    template <class T>
    void Champ(const QString& nom, const T& a, const T& b)
    {
        if (!(a == b))
            R << nom;
    }
    void Identifiant(const QString& nom, const TxFeIdentifiant& a, const TxFeIdentifiant& b)
    {
        Champ(nom + QStringLiteral(".Valeur"), a.Valeur, b.Valeur);
        Champ(nom + QStringLiteral(".Schema"), a.Schema, b.Schema);
    }
    void Adresse(const QString& nom, const TxFeAdresse& a, const TxFeAdresse& b)
    {
        Champ(nom + QStringLiteral(".Ligne1"), a.Ligne1, b.Ligne1);
        Champ(nom + QStringLiteral(".Ligne2"), a.Ligne2, b.Ligne2);
        Champ(nom + QStringLiteral(".Ligne3"), a.Ligne3, b.Ligne3);
        Champ(nom + QStringLiteral(".CodePostal"), a.CodePostal, b.CodePostal);
        Champ(nom + QStringLiteral(".Ville"), a.Ville, b.Ville);
        Champ(nom + QStringLiteral(".Subdivision"), a.Subdivision, b.Subdivision);
        Champ(nom + QStringLiteral(".Pays"), a.Pays, b.Pays);
    }
    void Partie(const QString& nom, const TxFePartie& a, const TxFePartie& b)
    {
        Champ(nom + QStringLiteral(".Nom"), a.Nom, b.Nom);
        Champ(nom + QStringLiteral(".NomCommercial"), a.NomCommercial, b.NomCommercial);
        Identifiant(nom + QStringLiteral(".Identifiant"), a.Identifiant, b.Identifiant);
        Identifiant(nom + QStringLiteral(".IdentifiantLegal"), a.IdentifiantLegal, b.IdentifiantLegal);
        Champ(nom + QStringLiteral(".NumeroTva"), a.NumeroTva, b.NumeroTva);
        Champ(nom + QStringLiteral(".InfosJuridiques"), a.InfosJuridiques, b.InfosJuridiques);
        Identifiant(nom + QStringLiteral(".AdresseElectronique"), a.AdresseElectronique, b.AdresseElectronique);
        Adresse(nom + QStringLiteral(".Adresse"), a.Adresse, b.Adresse);
        Champ(nom + QStringLiteral(".Contact.Nom"), a.Contact.Nom, b.Contact.Nom);
        Champ(nom + QStringLiteral(".Contact.Telephone"), a.Contact.Telephone, b.Contact.Telephone);
        Champ(nom + QStringLiteral(".Contact.Courriel"), a.Contact.Courriel, b.Contact.Courriel);
    }
    // A difference in length is noted under ".size", then the items both lists have are compared.
    // The bound is the shorter list, so no index runs past the end.
    void RemisesCharges(const QString& nom, const QVector<TxFeRemiseCharge>& a, const QVector<TxFeRemiseCharge>& b)
    {
        Champ(nom + QStringLiteral(".size"), a.size(), b.size());
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
            // Builds a prefix that locates the item, for instance "Lignes[1].RemisesCharges[0].",
            // to which the field name is added.
            const QString n = QStringLiteral("%1[%2].").arg(nom).arg(i);
            Champ(n + QStringLiteral("EstCharge"), a[i].EstCharge, b[i].EstCharge);
            Champ(n + QStringLiteral("Montant"), a[i].Montant, b[i].Montant);
            Champ(n + QStringLiteral("Base"), a[i].Base, b[i].Base);
            Champ(n + QStringLiteral("Pourcentage"), a[i].Pourcentage, b[i].Pourcentage);
            Champ(n + QStringLiteral("Motif"), a[i].Motif, b[i].Motif);
            Champ(n + QStringLiteral("CodeMotif"), a[i].CodeMotif, b[i].CodeMotif);
            Champ(n + QStringLiteral("Categorie"), a[i].Categorie, b[i].Categorie);
            Champ(n + QStringLiteral("TauxTva"), a[i].TauxTva, b[i].TauxTva);
        }
    }
};

} // namespace

// An empty result means that the two invoices agree on the fields listed here. The list is written
// by hand: a field added to TxFacture or to its parts goes unchecked until it is added here as
// well.
QStringList Ecarts(const TxFacture& a, const TxFacture& b)
{
    Comparaison c;
    c.Champ(QStringLiteral("Profil"), a.Profil, b.Profil);
    c.Champ(QStringLiteral("CadreFacturation"), a.CadreFacturation, b.CadreFacturation);
    c.Champ(QStringLiteral("Numero"), a.Numero, b.Numero);
    c.Champ(QStringLiteral("DateEmission"), a.DateEmission, b.DateEmission);
    c.Champ(QStringLiteral("TypeCode"), a.TypeCode, b.TypeCode);
    c.Champ(QStringLiteral("Devise"), a.Devise, b.Devise);
    c.Champ(QStringLiteral("DateEcheance"), a.DateEcheance, b.DateEcheance);
    c.Champ(QStringLiteral("CodeDateTva"), a.CodeDateTva, b.CodeDateTva);
    c.Champ(QStringLiteral("ReferenceAcheteur"), a.ReferenceAcheteur, b.ReferenceAcheteur);
    c.Champ(QStringLiteral("ReferenceContrat"), a.ReferenceContrat, b.ReferenceContrat);
    c.Champ(QStringLiteral("ReferenceCommande"), a.ReferenceCommande, b.ReferenceCommande);
    c.Champ(QStringLiteral("ReferenceExpedition"), a.ReferenceExpedition, b.ReferenceExpedition);
    c.Champ(QStringLiteral("FacturesAnterieures.size"), a.FacturesAnterieures.size(), b.FacturesAnterieures.size());
    // Earlier invoices are matched by position, so the same references in another order count as
    // differences.
    for (qsizetype i = 0; i < std::min(a.FacturesAnterieures.size(), b.FacturesAnterieures.size()); ++i) {
        c.Champ(QStringLiteral("FacturesAnterieures[%1].Numero").arg(i), a.FacturesAnterieures[i].Numero, b.FacturesAnterieures[i].Numero);
        c.Champ(QStringLiteral("FacturesAnterieures[%1].Date").arg(i), a.FacturesAnterieures[i].Date, b.FacturesAnterieures[i].Date);
    }
    c.Champ(QStringLiteral("PeriodeDebut"), a.PeriodeDebut, b.PeriodeDebut);
    c.Champ(QStringLiteral("PeriodeFin"), a.PeriodeFin, b.PeriodeFin);
    c.Champ(QStringLiteral("Notes.size"), a.Notes.size(), b.Notes.size());
    for (qsizetype i = 0; i < std::min(a.Notes.size(), b.Notes.size()); ++i) {
        c.Champ(QStringLiteral("Notes[%1].Texte").arg(i), a.Notes[i].Texte, b.Notes[i].Texte);
        c.Champ(QStringLiteral("Notes[%1].Sujet").arg(i), a.Notes[i].Sujet, b.Notes[i].Sujet);
    }
    c.Partie(QStringLiteral("Vendeur"), a.Vendeur, b.Vendeur);
    c.Partie(QStringLiteral("Acheteur"), a.Acheteur, b.Acheteur);
    c.Champ(QStringLiteral("LivraisonNom"), a.LivraisonNom, b.LivraisonNom);
    c.Adresse(QStringLiteral("LivraisonAdresse"), a.LivraisonAdresse, b.LivraisonAdresse);
    c.Champ(QStringLiteral("DateLivraison"), a.DateLivraison, b.DateLivraison);
    c.Champ(QStringLiteral("MoyenPaiement"), a.MoyenPaiement, b.MoyenPaiement);
    c.Champ(QStringLiteral("ReferencePaiement"), a.ReferencePaiement, b.ReferencePaiement);
    c.Champ(QStringLiteral("Iban"), a.Iban, b.Iban);
    c.Champ(QStringLiteral("Bic"), a.Bic, b.Bic);
    c.Champ(QStringLiteral("ConditionsPaiement"), a.ConditionsPaiement, b.ConditionsPaiement);
    c.Champ(QStringLiteral("Lignes.size"), a.Lignes.size(), b.Lignes.size());
    // Lines are also compared by rank, not by their Numero: one line missing at the start shifts
    // the rest and reports many fields.
    for (qsizetype i = 0; i < std::min(a.Lignes.size(), b.Lignes.size()); ++i) {
        const TxFeLigne& x = a.Lignes[i];
        const TxFeLigne& y = b.Lignes[i];
        const QString n = QStringLiteral("Lignes[%1].").arg(i);
        c.Champ(n + QStringLiteral("Numero"), x.Numero, y.Numero);
        c.Champ(n + QStringLiteral("Note"), x.Note, y.Note);
        c.Champ(n + QStringLiteral("Designation"), x.Designation, y.Designation);
        c.Champ(n + QStringLiteral("Description"), x.Description, y.Description);
        c.Champ(n + QStringLiteral("ReferenceVendeur"), x.ReferenceVendeur, y.ReferenceVendeur);
        c.Champ(n + QStringLiteral("Quantite"), x.Quantite, y.Quantite);
        c.Champ(n + QStringLiteral("Unite"), x.Unite, y.Unite);
        c.Champ(n + QStringLiteral("PrixBrut"), x.PrixBrut, y.PrixBrut);
        c.Champ(n + QStringLiteral("RemisePrix"), x.RemisePrix, y.RemisePrix);
        c.Champ(n + QStringLiteral("PrixNet"), x.PrixNet, y.PrixNet);
        c.Champ(n + QStringLiteral("QuantiteBase"), x.QuantiteBase, y.QuantiteBase);
        c.RemisesCharges(n + QStringLiteral("RemisesCharges"), x.RemisesCharges, y.RemisesCharges);
        c.Champ(n + QStringLiteral("MontantNet"), x.MontantNet, y.MontantNet);
        c.Champ(n + QStringLiteral("Categorie"), x.Categorie, y.Categorie);
        c.Champ(n + QStringLiteral("TauxTva"), x.TauxTva, y.TauxTva);
        c.Champ(n + QStringLiteral("EstService"), x.EstService, y.EstService);
    }
    c.RemisesCharges(QStringLiteral("RemisesCharges"), a.RemisesCharges, b.RemisesCharges);
    c.Champ(QStringLiteral("Tva.size"), a.Tva.size(), b.Tva.size());
    // The breakdown follows the same rule of rank, so the order of the VAT entries has to be
    // preserved too.
    for (qsizetype i = 0; i < std::min(a.Tva.size(), b.Tva.size()); ++i) {
        const QString n = QStringLiteral("Tva[%1].").arg(i);
        c.Champ(n + QStringLiteral("Categorie"), a.Tva[i].Categorie, b.Tva[i].Categorie);
        c.Champ(n + QStringLiteral("Taux"), a.Tva[i].Taux, b.Tva[i].Taux);
        c.Champ(n + QStringLiteral("Base"), a.Tva[i].Base, b.Tva[i].Base);
        c.Champ(n + QStringLiteral("Montant"), a.Tva[i].Montant, b.Tva[i].Montant);
        c.Champ(n + QStringLiteral("MotifExoneration"), a.Tva[i].MotifExoneration, b.Tva[i].MotifExoneration);
        c.Champ(n + QStringLiteral("CodeExoneration"), a.Tva[i].CodeExoneration, b.Tva[i].CodeExoneration);
    }
    // The totals are compared as they stand, without being worked out again, so a total lost or
    // altered on the way is reported even when the lines are right.
    c.Champ(QStringLiteral("TotalLignes"), a.TotalLignes, b.TotalLignes);
    c.Champ(QStringLiteral("TotalRemises"), a.TotalRemises, b.TotalRemises);
    c.Champ(QStringLiteral("TotalCharges"), a.TotalCharges, b.TotalCharges);
    c.Champ(QStringLiteral("TotalHt"), a.TotalHt, b.TotalHt);
    c.Champ(QStringLiteral("TotalTva"), a.TotalTva, b.TotalTva);
    c.Champ(QStringLiteral("TotalTtc"), a.TotalTtc, b.TotalTtc);
    c.Champ(QStringLiteral("DejaPaye"), a.DejaPaye, b.DejaPaye);
    c.Champ(QStringLiteral("Arrondi"), a.Arrondi, b.Arrondi);
    c.Champ(QStringLiteral("NetAPayer"), a.NetAPayer, b.NetAPayer);
    c.Champ(QStringLiteral("Manques"), a.Manques, b.Manques);
    return c.R;
}

// Without the variable this is an empty string, and the paths built on it start at the root of the
// disk; the existence checks of the validators then fail and print the path.
QString Racine() { return qEnvironmentVariable("ZOV_RACINE"); }

QString Normes() { return Racine() + QStringLiteral("/tests/normes"); }

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray LireFichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Walks the tree depth first, so the nodes come in document order. The starting node itself is not
// tested. The pointers belong to the tree and are valid only as long as it lives.
QList<TxNoeudXml*> Descendants(TxNoeudXml* noeud, QStringView nom)
{
    QList<TxNoeudXml*> r;
    for (const auto& e : noeud->Enfants()) {
        if (e->Nom == nom)
            r << e.get();
        // The search goes on below a node that matched, so nested elements of the same name are
        // found too.
        r << Descendants(e.get(), nom);
    }
    return r;
}

// Runs a program and returns its exit code, or -1 if it did not start, ran past delaiMs or
// crashed. In the first two cases sortie says so in words, which is why callers print it on
// failure.
int Lancer(const QString& programme, const QStringList& arguments, QString& sortie, int delaiMs)
{
    QProcess p;
    // Tools often write their errors to the standard error stream; merging the two puts them in
    // sortie with the rest.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    // Starting has its own limit of ten seconds, apart from the time allowed for the work. A
    // program that is missing ends here, with the system's reason in the text.
    if (!p.waitForStarted(10000)) {
        sortie = QStringLiteral("%1 ne démarre pas : %2").arg(programme, p.errorString());
        return -1;
    }
    // The result of the wait is not used, because it is also false when the process has already
    // ended. The state read after the output tells a timeout from a normal end.
    p.waitForFinished(delaiMs);
    sortie = QString::fromUtf8(p.readAll());
    if (p.state() != QProcess::NotRunning) {
        // The second wait lets the killed process really end before the QProcess object is
        // destroyed.
        p.kill();
        p.waitForFinished();
        sortie += QStringLiteral("\n(délai dépassé)");
        return -1;
    }
    // After a crash the exit code means nothing, hence -1.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

namespace {

const char* const SaxonJar = "/usr/share/java/Saxon-HE.jar";

// Gives the full path of a tool, or an empty text once ControleDisponible has been told that it is
// missing. Callers must test for empty before running anything.
QString Outil(const char* nom)
{
    const QString chemin = QStandardPaths::findExecutable(QString::fromLatin1(nom));
    ControleDisponible(!chemin.isEmpty(), nom, "paquet Debian manquant : tools/preparer.sh");
    return chemin;
}

} // namespace

// Validates the files against one schema. The ASSERT macros require a void function and leave only
// this one: the calling test goes on after a failure unless it checks for it.
void ValiderSchema(const QString& xsd, const QStringList& fichiers)
{
    ASSERT_TRUE(QFileInfo::exists(xsd)) << xsd.toStdString();
    ASSERT_FALSE(fichiers.isEmpty());
    const QString xmllint = Outil("xmllint");
    if (xmllint.isEmpty())
        return;
    QString sortie;
    // One run covers the whole list: xmllint returns 0 only if each file is valid. --noout keeps
    // the documents themselves out of the output, which leaves the messages.
    EXPECT_EQ(Lancer(xmllint, QStringList({QStringLiteral("--noout"), QStringLiteral("--schema"), xsd}) + fichiers, sortie), 0)
        << sortie.toStdString();
}

// Applies a Schematron compiled to XSLT to the XML files of a folder. attendus is the number of
// files that must pass. temoin, if given, names one more file that must break exactly one rule,
// regleTemoin, which shows that the rules do detect errors.
void ValiderRegles(const QString& xslt, const QString& dossier, int attendus, const QString& temoin, const QString& regleTemoin)
{
    ASSERT_TRUE(QFileInfo::exists(xslt)) << xslt.toStdString();
    if (!ControleDisponible(QFileInfo::exists(QString::fromLatin1(SaxonJar)), SaxonJar, "libsaxonhe-java"))
        return;
    const QString java = Outil("java");
    if (java.isEmpty())
        return;
    // Receives the reports and is deleted with its content when the function ends.
    QTemporaryDir rapports;
    QString sortie;
    // A short-lived JVM: the first JIT tier and the serial collector start fastest.
    ASSERT_EQ(Lancer(java,
                                {QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC"), QStringLiteral("-Xshare:auto"),
                                 QStringLiteral("-jar"), QString::fromLatin1(SaxonJar), QStringLiteral("-s:") + dossier,
                                 QStringLiteral("-xsl:") + xslt, QStringLiteral("-o:") + rapports.path()},
                                sortie),
              0)
        << sortie.toStdString();
    // Given a folder as source, Saxon writes one report per file. The exact count is checked
    // because a file left out would otherwise pass unnoticed; the witness must also be found under
    // its own name, or it would be judged like the others.
    const QStringList noms = QDir(rapports.path()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(noms.size(), attendus + (temoin.isEmpty() ? 0 : 1));
    ASSERT_TRUE(temoin.isEmpty() || noms.contains(temoin));
    for (const QString& nom : noms) {
        SCOPED_TRACE(nom.toStdString());
        const auto svrl = LireXml(LireFichier(QDir(rapports.path()).filePath(nom)));
        ASSERT_EQ(svrl->Nom, u"schematron-output");
        // A report in which no rule fired has no failure either, so it would look like a success
        // without having checked anything.
        EXPECT_FALSE(Descendants(svrl.get(), u"fired-rule").isEmpty());
        // Only the failures flagged as fatal count, and warnings are let through. Each entry holds
        // the rule's id, a space, the location in the document, then the text of the message on a
        // new line.
        QStringList fatals;
        for (TxNoeudXml* echec : Descendants(svrl.get(), u"failed-assert"))
            if (echec->Attribut(u"flag") == u"fatal")
                fatals << echec->Attribut(u"id") + u' ' + echec->Attribut(u"location") + u'\n' + echec->Valeur({u"text"});
        // The space after the id makes the match exact: a rule BR-1 would otherwise also accept
        // BR-10. The other files must have no fatal failure, and comparing with an empty list
        // prints those found.
        if (nom == temoin)
            EXPECT_TRUE(fatals.size() == 1 && fatals[0].startsWith(regleTemoin + u' ')) << fatals.join(u'\n').toStdString();
        else
            EXPECT_EQ(fatals, QStringList());
    }
}

// The folder of the EN 16931 material, below the one returned by Normes().
QString En16931() { return Normes() + QStringLiteral("/en16931"); }


} // namespace zov::test
