/*
 * Reads a supplier's electronic invoice into a TxFactureRecue, checks received invoices and keeps
 * them with their VAT and lines until a supplier invoice is made from them. DepuisFichier saves
 * nothing: it gives a filled record, with what it set aside noted in Manques, and Enregistrer
 * later normalises, verifies and writes it in one transaction. A stored ID_PIECE is the lock: once
 * it is set, only the note can change and the row can't be deleted. The file's bytes stay out of
 * the ordinary reads; LireFichier fetches them on demand.
 */
#include "screens/24-banking/data/FacturesRecues.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/ValeursSql.h"
#include "data/documents/NouvellePiece.h"
#include "data/reference/Fournisseurs.h"
#include "einvoice/CodesNormes.h"
#include "einvoice/Decimales.h"
#include "einvoice/FacturX.h"
#include "einvoice/Lecture.h"
#include "einvoice/Modele.h"
#include "einvoice/Xml.h"
#include "platform/rtl/JournalErreurs.h"
#include "screens/24-banking/data/FacturesRecuesPointage.h"
#include "screens/24-banking/data/LotsSepa.h"

#include <cmath>

namespace zov {

namespace {

// These two texts are stored in ORIGINE. Enregistrer also writes 'FE' inside its SQL, so a change
// here must be made there too.
const QString Papier = QStringLiteral("PAPIER");
const QString Fe = QStringLiteral("FE");

// Money compares to within half a cent.
const Monnaie DemiCentime = Monnaie::DepuisUnites(50);

// A gap of exactly half a cent already counts as a difference. One unit is a ten-thousandth:
// 10.004 against 10.00 is 40 units, under 50, and passes as equal.
bool Differents(Monnaie a, Monnaie b) { return (a > b ? a - b : b - a) >= DemiCentime; }

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }

// The name of a third party: its principal billing address first, else its
// first address; the code when it has none.
const QString SqlNomTiers = QStringLiteral(
    "COALESCE((SELECT FIRST 1 TRIM(A.NOM) FROM TIERS_ADRESSES A WHERE A.ID_TIERS = T.ID_TIERS "
    "ORDER BY IIF(A.FACTURATION_PRINCIPALE IS TRUE, 0, 1), A.ORDRE, A.ID_ADRESSE), TRIM(T.CODE))");

// Shared by Lire and AFacturer, which add their own WHERE. The LEFT JOIN keeps the invoices that
// have no supplier invoice yet, and the file is reduced to a yes or no so that a list does not
// load every document.
const QString SqlEnTete =
    QStringLiteral("SELECT F.ID_FACTURE_RECUE, F.ID_TIERS, T.CODE AS CODE_TIERS, ") + SqlNomTiers
    + QStringLiteral(" AS NOM_TIERS, F.ORIGINE, F.FORMAT, F.REFERENCE, F.DATE_DOCUMENT, F.DATE_ECHEANCE, "
                     "F.CONDITIONS_PAIEMENT, F.MOYEN_PAIEMENT, F.DEVISE, "
                     "F.TOTAL_HT, F.TOTAL_TVA, F.TOTAL_TTC, F.NOM_FICHIER, F.EMPREINTE, F.NOTE, "
                     "IIF(F.FICHIER IS NULL, FALSE, TRUE) AS AVEC_FICHIER, F.ID_PIECE, P.NUMERO AS NUMERO_PIECE, "
                     "F.ECART, F.MOTIF_ECART, F.CREE_LE "
                     "FROM FACTURES_RECUES F JOIN TIERS T ON T.ID_TIERS = F.ID_TIERS "
                     "LEFT JOIN PIECES_ACHAT P ON P.ID_PIECE = F.ID_PIECE ");

// Fills the heading only: the VAT rows and the lines stay empty until Lire adds them, and Fichier
// stays empty even when AvecFichier is true.
TxFactureRecue EnTete(const TxRequete& q)
{
    TxFactureRecue f;
    f.Id = q.Champ(QStringLiteral("ID_FACTURE_RECUE")).Entier64();
    f.IdTiers = q.Champ(QStringLiteral("ID_TIERS")).Entier();
    f.CodeTiers = sepa::TexteDe(q, "CODE_TIERS");
    f.NomTiers = sepa::TexteDe(q, "NOM_TIERS");
    f.Origine = sepa::TexteDe(q, "ORIGINE");
    f.Format = sepa::TexteDe(q, "FORMAT");
    f.Reference = sepa::TexteDe(q, "REFERENCE");
    f.DateDocument = q.Champ(QStringLiteral("DATE_DOCUMENT")).Date().SansHeure();
    f.DateEcheance = q.Champ(QStringLiteral("DATE_ECHEANCE")).Date().SansHeure();
    f.ConditionsPaiement = sepa::TexteDe(q, "CONDITIONS_PAIEMENT");
    f.MoyenPaiement = sepa::TexteDe(q, "MOYEN_PAIEMENT");
    f.Devise = sepa::TexteDe(q, "DEVISE");
    f.TotalHt = q.Champ(QStringLiteral("TOTAL_HT")).Devise();
    f.TotalTva = q.Champ(QStringLiteral("TOTAL_TVA")).Devise();
    f.TotalTtc = q.Champ(QStringLiteral("TOTAL_TTC")).Devise();
    f.NomFichier = sepa::TexteDe(q, "NOM_FICHIER");
    f.Empreinte = sepa::TexteDe(q, "EMPREINTE");
    f.Note = sepa::TexteDe(q, "NOTE");
    f.AvecFichier = q.Champ(QStringLiteral("AVEC_FICHIER")).Booleen();
    f.IdPiece = q.Champ(QStringLiteral("ID_PIECE")).Entier64();
    f.NumeroPiece = sepa::TexteDe(q, "NUMERO_PIECE");
    f.Ecart = q.Champ(QStringLiteral("ECART")).Devise();
    f.MotifEcart = sepa::TexteDe(q, "MOTIF_ECART");
    f.CreeLe = q.Champ(QStringLiteral("CREE_LE")).Date();
    return f;
}

// What a save writes, normalised once.
struct TxValeursRecues {
    QString Reference;
    // Held as variants so that an empty value can be written as NULL. The reference stays a plain
    // text because Verifier does not let it be empty.
    QVariant Format, DateEcheance, Conditions, Moyen, Devise, NomFichier, Note, Empreinte, Fichier;
};

QVariant NoteOuNull(const QString& note) { return TexteOuNull(Rogner(note).left(250)); }

// Cuts each text to the width it is saved with, after trimming where spaces may surround it. The
// duplicate test in Enregistrer uses the reference from here, so it compares the same 35
// characters that are written.
TxValeursRecues Normaliser(const TxFactureRecue& f)
{
    TxValeursRecues v;
    v.Reference = Rogner(f.Reference).left(35);
    v.Format = TexteOuNull(f.Format);
    v.DateEcheance = DateOuNull(f.DateEcheance.SansHeure());
    v.Conditions = TexteOuNull(Rogner(f.ConditionsPaiement).left(500));
    v.Moyen = TexteOuNull(Rogner(f.MoyenPaiement).left(10));
    v.Devise = TexteOuNull(Rogner(f.Devise).left(3));
    v.NomFichier = TexteOuNull(f.NomFichier.left(255));
    v.Note = NoteOuNull(f.Note);
    // File and fingerprint change together: new bytes give a new fingerprint, and empty bytes
    // clear both. When the file was not touched, v.Fichier is left unset and Enregistrer leaves
    // the column out, since f.Fichier may be empty merely because Lire does not load it.
    if (f.FichierChange) {
        v.Fichier = f.Fichier.isEmpty() ? QVariant() : QVariant(f.Fichier);
        v.Empreinte = f.Fichier.isEmpty() ? QVariant() : QVariant(EmpreinteOctets(f.Fichier));
    } else {
        v.Empreinte = TexteOuNull(f.Empreinte);
    }
    return v;
}

// A value as the report shows it: control characters by their code.
QString Lisible(const QString& t)
{
    QString r;
    // A tab inside a code shows as [U+0009], an escape character as [U+001B], so the reader of the
    // report can see why a value was refused.
    for (QChar c : t)
        r += c.isPrint() || c == u' ' ? QString(c) : QStringLiteral("[U+%1]").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return r;
}

// A text of the file stored only with characters XML 1.0 admits: the others
// go, and the report says so.
QString Propre(const QString& valeur, const QString& nom, QStringList& ecartes)
{
    // A text already admitted comes back as it is, spaces included. Only a cleaned one is trimmed,
    // because removing characters can leave spaces at its ends.
    if (CaracteresXml10(valeur))
        return valeur;
    ecartes << Format(Traduire(QStringLiteral("retiré : dans %s, des caractères de contrôle qu'une facture XML n'admet pas")),
                      {nom});
    return Rogner(SansCaracteresHorsXml10(valeur));
}

// How far after the invoice a due date is still taken.
constexpr int JoursEcheanceMax = 366;

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// A due date before the invoice, or more than a year after it, is set aside.
DateHeure EcheanceAdmise(DateHeure echeance, DateHeure facture, QStringList& ecartes)
{
    // With either date missing there is nothing to compare, so the due date is kept, empty or not.
    if (echeance.EstVide() || facture.EstVide())
        return echeance;
    // Days are compared without the time, so an invoice due on its own date is accepted.
    if (echeance.SansHeure() < facture.SansHeure()) {
        ecartes << Format(Traduire(QStringLiteral("non reprise : la date d'échéance du %s, avant la date de la facture (%s)")),
                          {Jour(echeance), Jour(facture)});
        return {};
    }
    // For an invoice of 01/03/2025 the last due date taken is 02/03/2026, 366 days later;
    // 03/03/2026 is set aside with a note.
    if (echeance.SansHeure() > facture.SansHeure() + double(JoursEcheanceMax)) {
        ecartes << Format(Traduire(QStringLiteral("non reprise : la date d'échéance du %s, plus d'un an après la date de la "
                                                  "facture (%s)")),
                          {Jour(echeance), Jour(facture)});
        return {};
    }
    return echeance;
}

// The terms' text as the dossier keeps it: at most 500 characters, and only
// characters XML 1.0 admits; otherwise set aside whole, never cut silently.
constexpr int LongueurConditionsMax = 500;

// The characters are tested before the length, so terms that fail on both counts give one note,
// not two. Exactly 500 characters are kept; 501 give an empty text and a note with both numbers.
QString ConditionsAdmises(const QString& conditions, QStringList& ecartes)
{
    if (!CaracteresXml10(conditions)) {
        ecartes << Traduire(QStringLiteral("non reprises : les conditions de paiement, qui portent des caractères de contrôle "
                                           "qu'une facture XML n'admet pas"));
        return {};
    }
    if (conditions.size() > LongueurConditionsMax) {
        ecartes << Format(Traduire(QStringLiteral("non reprises : les conditions de paiement, de %d caractères, plus que les "
                                                  "%d que la facture reçue garde")),
                          {int(conditions.size()), LongueurConditionsMax});
        return {};
    }
    return conditions;
}

// One of the dossier's article codes, as matching reads them.
bool EstCodeArticle(const QString& code)
{
    // The parameter is cast because the database can't tell its type from inside UPPER. Case and
    // outer spaces do not count in the comparison.
    return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE UPPER(TRIM(CODE)) = "
                                                     "UPPER(CAST(? AS VARCHAR(250)))"),
                                      {code}, 0)
           > 0;
}

// The callers carry on as if this does not return: the insert comes right after the duplicate
// test, so the refusal has to leave by an exception.
void RefuserDoublon(const QString& reference)
{
    sepa::Refuser("La facture %s de ce fournisseur est déjà enregistrée.", {reference});
}

// The name after the last folder separator of either system.
QString SansDossier(const QString& nom)
{
    // Without a separator both searches give -1, and mid(0) returns the whole name. A name such as
    // C:\recues\F12.xml gives F12.xml.
    const qsizetype i = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    return nom.mid(i + 1);
}

} // namespace

bool TxFactureRecue::EstFE() const { return Origine == Fe; }

bool TxFactureRecue::Facturee() const { return IdPiece > 0; }

QString TxFactureRecue::Libelle() const
{
    // The zov:: prefix is needed because the member Format, the invoice's syntax, hides the
    // function of that name inside this class.
    return zov::Format(Traduire(QStringLiteral("%s du %s, %s, %s TTC")),
                  {Reference, DateDocument.VersDate().toString(QStringLiteral("dd/MM/yyyy")), NomTiers, Montant(TotalTtc)});
}

namespace TxFacturesRecues {

// Goes through a decimal text with two places, so the amount is made of exact cents and not of the
// binary remainder a double carries.
Monnaie AuCentime(double valeur)
{
    Monnaie m;
    Monnaie::Lire(TexteDecimal(valeur, 2, true), m);
    return m;
}

// Keeps the four decimals a Monnaie holds, where AuCentime stops at two.
Monnaie AuxDixMilliemes(double valeur)
{
    Monnaie m;
    MonnaieArrondie(valeur, m);
    return m;
}

// Starts as a paper invoice dated today. A supplier id of 0 is allowed and leaves code and name
// empty; DepuisFichier calls it that way when the seller is not recognised, and Verifier asks for
// the supplier before saving.
TxFactureRecue Nouvelle(int32_t idFournisseur)
{
    TxFactureRecue f;
    f.IdTiers = idFournisseur;
    f.Origine = Papier;
    f.DateDocument = TxPiecesVente::MaintenantPieces().SansHeure();
    if (idFournisseur > 0) {
        auto q = Connexion().Requete(QStringLiteral("SELECT T.CODE, ") + SqlNomTiers
                                     + QStringLiteral(" AS NOM FROM TIERS T WHERE T.ID_TIERS = ?"));
        q->Lier(0, idFournisseur);
        if (q->Ouvrir()) {
            f.CodeTiers = sepa::TexteDe(*q, "CODE");
            f.NomTiers = sepa::TexteDe(*q, "NOM");
        }
    }
    return f;
}

// Tries the SIREN first, from the legal identifier and then from the seller's other one, and the
// VAT number last. Only third parties that have a supplier record are considered, and when several
// match, the lowest id is taken so that the answer does not vary. Returns 0 when nobody matches.
int32_t FournisseurReconnu(const TxFacture& facture)
{
    QString siren = SirenDe(facture.Vendeur.IdentifiantLegal.Valeur);
    if (siren.isEmpty())
        siren = SirenDe(facture.Vendeur.Identifiant.Valeur);
    if (!siren.isEmpty()) {
        // Ordinary and no-break spaces are removed from the stored identifier, then its beginning
        // is compared. A SIREN of 123456782 therefore finds a supplier stored with the SIRET 123
        // 456 782 00010.
        const int32_t id = Connexion().ScalaireEntier(
            QStringLiteral("SELECT FIRST 1 T.ID_TIERS FROM TIERS T JOIN TIERS_FOURNISSEUR F ON F.ID_TIERS = T.ID_TIERS "
                           "WHERE REPLACE(REPLACE(T.IDENTIFIANT, ' ', ''), ?, '') STARTING WITH CAST(? AS VARCHAR(9)) "
                           "ORDER BY T.ID_TIERS"),
            {QString(QChar(0x00A0)), siren}, 0);
        if (id > 0)
            return id;
    }
    // Reached when the file gives no SIREN, or one that no supplier has.
    const QString tva = SansBlancs(facture.Vendeur.NumeroTva);
    if (tva.isEmpty())
        return 0;
    return Connexion().ScalaireEntier(
        QStringLiteral("SELECT FIRST 1 T.ID_TIERS FROM TIERS T JOIN TIERS_FOURNISSEUR F ON F.ID_TIERS = T.ID_TIERS "
                       "WHERE UPPER(REPLACE(REPLACE(T.NUMERO_TVA, ' ', ''), ?, '')) = UPPER(CAST(? AS VARCHAR(100))) "
                       "ORDER BY T.ID_TIERS"),
        {QString(QChar(0x00A0)), tva}, 0);
}

// Refuses a file that is empty, unreadable, inconsistent in its line total or a credit note, then
// copies the model into a record. Values that can't be kept are cleaned or dropped and noted, so
// one bad field does not stop the whole invoice from being read.
TxFactureRecue DepuisFichier(const QByteArray& octets, const QString& nomFichier)
{
    if (octets.isEmpty())
        sepa::Refuser("Le fichier est vide.");
    TxFacture modele;
    uint8_t syntaxe = 0;
    try {
        syntaxe = LireFactureElectronique(octets, modele);
    } catch (const EFactureIllisible& e) {
        // The reader's own words (an XML parser's) go to the error log; the
        // person reads what became of the file, and what to do.
        JournaliserErreur(QStringLiteral("Lecture de la facture reçue ") + SansDossier(nomFichier), e.Message());
        sepa::Refuser("Le fichier %s est incomplet ou abîmé : %s. Demandez de nouveau la facture à son fournisseur.",
                {SansDossier(nomFichier), xRaisonFactureIllisible(e.Genre)});
    } catch (const std::exception& e) {
        sepa::Refuser(PhraseAvecRaison(Format(Traduire("Le fichier %s est incomplet ou abîmé : ce n'est pas une facture "
                                                 "électronique lisible (CII, UBL ou Factur-X)"),
                                        {SansDossier(nomFichier)}),
                                 TxConnexion::TraduireErreurOuMessage(e)));
    }
    // Lines lost inside a file that stays well formed (part of it
    // overwritten between two lines): its own total of the lines tells.
    Monnaie lignes;
    for (const TxFeLigne& l : modele.Lignes)
        lignes += l.MontantNet;
    if (!MontantsEgaux(lignes, modele.TotalLignes))
        sepa::Refuser("Le fichier %s est incomplet ou abîmé : ses %d lignes font %s, le total des lignes qu'il porte dit %s.",
                {SansDossier(nomFichier), int(modele.Lignes.size()), TexteMontant(lignes), TexteMontant(modele.TotalLignes)});
    // The type is tested only once the file is known to be readable and its lines add up, so a
    // damaged credit note is reported as damaged first.
    static const QStringList Avoirs = {QStringLiteral("381"), QStringLiteral("261"), QStringLiteral("262"),
                                       QStringLiteral("296"), QStringLiteral("308"), QStringLiteral("396")};
    if (Avoirs.contains(Rogner(modele.TypeCode)))
        sepa::Refuser("Ce fichier est un avoir : il se saisit en avoir fournisseur, le pointage ne prend que les factures.");

    // The supplier is looked up before the lines are read, because matching the seller's article
    // codes below needs f.IdTiers.
    TxFactureRecue f = Nouvelle(FournisseurReconnu(modele));
    f.Origine = Fe;
    f.Format = syntaxe == SyntaxeFacturX ? QStringLiteral("FACTURX")
             : syntaxe == SyntaxeUbl     ? QStringLiteral("UBL")
                                         : QStringLiteral("CII");
    // What is set aside says so in the reading report, after the reader's notes.
    QStringList ecartes;
    f.Reference = Propre(Rogner(modele.Numero), QStringLiteral("le numéro de la facture"), ecartes).left(35);
    f.DateDocument = modele.DateEmission;
    f.DateEcheance = EcheanceAdmise(modele.DateEcheance, modele.DateEmission, ecartes);
    f.ConditionsPaiement = ConditionsAdmises(Rogner(modele.ConditionsPaiement), ecartes);
    f.MoyenPaiement = Rogner(modele.MoyenPaiement);
    // A code outside the list is dropped with a note. It is shown through Lisible because, unlike
    // the texts around it, it has not gone through Propre.
    if (!f.MoyenPaiement.isEmpty() && !TxFactureElectronique::MoyenPaiementNorme(f.MoyenPaiement)) {
        ecartes << Format(Traduire(QStringLiteral("non repris : le moyen de paiement « %s », qui n'est pas un code de la "
                                                  "liste UNTDID 4461 (30 pour un virement, 58 pour un virement SEPA…)")),
                          {Lisible(f.MoyenPaiement)});
        f.MoyenPaiement.clear();
    }
    f.Devise = Propre(modele.Devise, QStringLiteral("la devise"), ecartes);
    f.TotalHt = modele.TotalHt;
    f.TotalTva = modele.TotalTva;
    f.TotalTtc = modele.TotalTtc;
    for (const TxFeTva& t : modele.Tva)
        f.Tva.append({t.Taux, t.Base, t.Montant});
    int32_t ordre = 0;
    for (const TxFeLigne& l : modele.Lignes) {
        TxLigneDocument d;
        // The order is counted here from 1 and names the line in the notes; the number the file
        // gives is kept apart in Numero, where it can be any text.
        d.Ordre = ++ordre;
        const QString ligne = Format(Traduire(QStringLiteral(" (ligne %d)")), {ordre});
        d.Numero = Propre(l.Numero, QStringLiteral("le numéro de ligne") + ligne, ecartes).left(20);
        d.Reference = Propre(Rogner(l.ReferenceVendeur), QStringLiteral("la référence du vendeur") + ligne, ecartes).left(50);
        // The seller's code names the article as before; else the buyer's
        // own code (BT-156) when it is one of the dossier's article codes.
        const QString acheteur = Propre(Rogner(l.ReferenceAcheteur), QStringLiteral("la référence de l'acheteur") + ligne, ecartes);
        // Suppose the seller sends V-77 and the buyer's code is ART12. If V-77 already leads to an
        // article for this supplier, it stays and ART12 is noted as not read. If it does not and
        // ART12 is an article of the dossier, the line takes ART12 and V-77 is noted as not read.
        // If neither is known, V-77 stays.
        if (!acheteur.isEmpty()) {
            const bool parVendeur = !d.Reference.isEmpty() && ArticleDeReference(f.IdTiers, d.Reference) > 0;
            // The length is tested because a reference is stored on 50 characters: a longer code
            // would be cut on saving and no longer name the same article.
            if (!parVendeur && acheteur.size() <= 50 && EstCodeArticle(acheteur)) {
                if (!d.Reference.isEmpty())
                    ecartes << Format(Traduire(QStringLiteral("non lu : la référence du vendeur %s%s, qu'aucun article ne "
                                                              "porte : la ligne prend l'article %s, la référence de l'acheteur")),
                                      {Lisible(d.Reference), ligne, acheteur});
                d.Reference = acheteur;
            } else {
                ecartes << Format(Traduire(QStringLiteral("non lu : la référence de l'acheteur %s%s")), {Lisible(acheteur), ligne});
            }
        }
        d.Designation = Propre(Rogner(l.Designation), QStringLiteral("la désignation") + ligne, ecartes).left(250);
        d.Quantite = l.Quantite;
        d.Unite = Propre(l.Unite, QStringLiteral("l'unité") + ligne, ecartes).left(10);
        // The file may price several units at once: 12.50 for a base of 100 gives 0.125 each. A
        // base of 0 is not divided by, and the price is taken as it stands.
        d.PrixNet = l.QuantiteBase > 0 ? l.PrixNet / l.QuantiteBase : l.PrixNet;
        d.MontantHt = l.MontantNet;
        d.TauxTva = l.TauxTva;
        f.Lignes.append(d);
    }
    f.NomFichier = Propre(SansDossier(nomFichier), QStringLiteral("le nom du fichier"), ecartes).left(255);
    // The bytes are kept exactly as received, and the fingerprint is taken from them and not from
    // the cleaned values. FichierChange must be true, or Enregistrer would leave the file out of
    // the insert.
    f.Fichier = octets;
    f.FichierChange = true;
    f.AvecFichier = true;
    f.Empreinte = EmpreinteOctets(octets);
    f.Manques = modele.Manques + ecartes;
    // Kept so that FournisseurDuVendeur can prepare a supplier record when the lookup found none.
    f.Vendeur = modele.Vendeur;
    return f;
}

// Fills a new supplier's record from the seller in the file, without saving it.
// TxFournisseurs::Nouveau runs first to set the defaults; the values below then replace them, and
// where the file gives nothing usable for the country or VAT liability, the default remains.
void FournisseurDuVendeur(const TxFePartie& vendeur, TxFicheTiers& tiers, TxExtFournisseur& ext)
{
    TxFournisseurs::Nouveau(tiers, ext);
    // The establishment's SIRET when the file gives one, else the SIREN.
    QString identifiant;
    // A value counts as a SIRET when it has 14 characters without spaces and SirenDe finds a SIREN
    // in it. The seller's own identifier is tried before the legal one here, while the SIREN
    // fallback below takes them the other way round.
    for (const QString& v : {vendeur.Identifiant.Valeur, vendeur.IdentifiantLegal.Valeur}) {
        const QString chiffres = SansBlancs(v);
        if (chiffres.size() == 14 && !SirenDe(chiffres).isEmpty()) {
            identifiant = chiffres;
            break;
        }
    }
    if (identifiant.isEmpty())
        identifiant = SirenDe(SansBlancs(vendeur.IdentifiantLegal.Valeur));
    if (identifiant.isEmpty())
        identifiant = SirenDe(SansBlancs(vendeur.Identifiant.Valeur));
    tiers.Identifiant = identifiant;
    tiers.NumeroTva = SansBlancs(vendeur.NumeroTva).toUpper().left(30);
    // A VAT number makes the supplier liable for VAT; without one, the default set by Nouveau
    // stands.
    tiers.AssujettiTva = !tiers.NumeroTva.isEmpty() || tiers.AssujettiTva;
    // The next step takes a reference to an element of the list, so there must be at least one
    // address.
    if (tiers.Adresses.isEmpty()) {
        TxAdresseTiers a;
        a.Vider();
        a.Ordre = 1;
        a.FacturationPrincipale = true;
        a.LivraisonPrincipale = true;
        a.Nouvelle = true;
        tiers.Adresses << a;
    }
    // The index may be negative when no address is marked as the principal one for billing; the
    // first is then used.
    TxAdresseTiers& a = tiers.Adresses[std::max(0, tiers.IndexFacturationPrincipale())];
    // Cut to the stored widths, as a typed record would be, without the
    // characters XML 1.0 does not admit.
    const auto propre = [](const QString& t) { return Rogner(SansCaracteresHorsXml10(t)); };
    a.Nom = propre(vendeur.Nom).left(120);
    QStringList lignes;
    // Lines that are empty once cleaned are left out, so the address has no blank row in the
    // middle.
    for (const QString& l : {vendeur.Adresse.Ligne1, vendeur.Adresse.Ligne2, vendeur.Adresse.Ligne3})
        if (!propre(l).isEmpty())
            lignes << propre(l);
    a.Adresse = lignes.join(u'\n').left(500);
    a.CodePostal = propre(vendeur.Adresse.CodePostal).left(10);
    a.Ville = propre(vendeur.Adresse.Ville).left(80);
    const QString pays = Rogner(vendeur.Adresse.Pays).toUpper();
    // An unknown country code is ignored and the address keeps the country it had, so no code
    // missing from PAYS is brought in.
    if (!pays.isEmpty()
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PAYS WHERE CODE = ?"), {pays}, 0) > 0)
        a.Pays = pays;
}

// Reads the heading, then the VAT rows from the highest rate down, then the lines in their order.
// An invoice that has been deleted meanwhile is refused with a message and not returned empty.
// Fichier is not loaded.
TxFactureRecue Lire(qint64 id)
{
    auto q = Connexion().Requete(SqlEnTete + QStringLiteral("WHERE F.ID_FACTURE_RECUE = ?"));
    q->Lier(0, sepa::Id64(id));
    if (!q->Ouvrir())
        sepa::Refuser("Cette facture reçue n'existe plus.");
    TxFactureRecue f = EnTete(*q);
    q->Fermer();

    auto t = Connexion().Requete(
        QStringLiteral("SELECT TAUX, BASE, MONTANT FROM FACTURES_RECUES_TVA WHERE ID_FACTURE_RECUE = ? ORDER BY TAUX DESC"));
    t->Lier(0, sepa::Id64(id));
    for (bool l = t->Ouvrir(); l; l = t->Suivant())
        f.Tva.append({t->Champ(0).Double(), t->Champ(1).Devise(), t->Champ(2).Devise()});
    t.reset();

    auto l = Connexion().Requete(
        QStringLiteral("SELECT ORDRE, NUMERO, REFERENCE, DESIGNATION, QUANTITE, UNITE, PRIX_NET, MONTANT_HT, TAUX_TVA "
                       "FROM FACTURES_RECUES_LIGNES WHERE ID_FACTURE_RECUE = ? ORDER BY ORDRE"));
    l->Lier(0, sepa::Id64(id));
    for (bool e = l->Ouvrir(); e; e = l->Suivant()) {
        TxLigneDocument d;
        d.Ordre = l->Champ("ORDRE").Entier();
        d.Numero = sepa::TexteDe(*l, "NUMERO");
        d.Reference = sepa::TexteDe(*l, "REFERENCE");
        d.Designation = sepa::TexteDe(*l, "DESIGNATION");
        d.Quantite = l->Champ("QUANTITE").Double();
        d.Unite = sepa::TexteDe(*l, "UNITE");
        d.PrixNet = l->Champ("PRIX_NET").Double();
        d.MontantHt = l->Champ("MONTANT_HT").Devise();
        d.TauxTva = l->Champ("TAUX_TVA").Double();
        f.Lignes.append(d);
    }
    return f;
}

// The name is cleared first, so a caller that gets no bytes does not keep the name of an earlier
// file.
QByteArray LireFichier(qint64 id, QString& nomFichier)
{
    nomFichier.clear();
    auto q = Connexion().Requete(
        QStringLiteral("SELECT FICHIER, NOM_FICHIER FROM FACTURES_RECUES WHERE ID_FACTURE_RECUE = ? AND FICHIER IS NOT NULL"));
    q->Lier(0, sepa::Id64(id));
    if (!q->Ouvrir())
        return {};
    nomFichier = sepa::TexteDe(*q, "NOM_FICHIER");
    return q->Champ(0).Octets();
}

// Lists the headings of the invoices that have no supplier invoice yet, oldest first; an id of 0
// or less means every supplier. VAT and lines are left empty, so Lire must be called for the one
// chosen.
QVector<TxFactureRecue> AFacturer(int32_t idFournisseur)
{
    QString sql = SqlEnTete + QStringLiteral("WHERE F.ID_PIECE IS NULL");
    if (idFournisseur > 0)
        sql += QStringLiteral(" AND F.ID_TIERS = ?");
    auto q = Connexion().Requete(sql + QStringLiteral(" ORDER BY F.DATE_DOCUMENT, F.ID_FACTURE_RECUE"));
    if (idFournisseur > 0)
        q->Lier(0, idFournisseur);
    QVector<TxFactureRecue> r;
    for (bool l = q->Ouvrir(); l; l = q->Suivant())
        r.append(EnTete(*q));
    return r;
}

// Returns the first problem found as a message for the user, or an empty text when the invoice can
// be saved. The required fields come first, then the totals, then the VAT by rate, so a later
// message can count on the earlier tests having passed.
QString Verifier(const TxFactureRecue& f)
{
    const auto texte = [](const char* t, std::initializer_list<QVariant> v = {}) {
        return Format(Traduire(QString::fromUtf8(t)), v);
    };
    if (f.IdTiers <= 0)
        return texte("Choisissez le fournisseur.");
    if (Rogner(f.Reference).isEmpty())
        return texte("La référence de la facture (son numéro chez le fournisseur) est obligatoire.");
    if (f.DateDocument.EstVide())
        return texte("La date du document est obligatoire.");
    const Monnaie somme = f.TotalHt + f.TotalTva;
    // 100.00 and 20.00 against a total of 120.01 is refused: the gap of one cent is above the half
    // cent allowed.
    if (Differents(somme, f.TotalTtc))
        return texte("HT + TVA ne font pas le TTC : %s + %s = %s, le document dit %s.",
                     {Montant(f.TotalHt), Montant(f.TotalTva), Montant(somme), Montant(f.TotalTtc)});
    // The detail by rate is optional; once there is any, both its VAT and its bases must add up to
    // the document's totals.
    if (!f.Tva.isEmpty()) {
        Monnaie montants, bases;
        for (const TxTvaRecue& t : f.Tva) {
            montants += t.Montant;
            bases += t.Base;
        }
        if (Differents(montants, f.TotalTva))
            return texte("La TVA par taux fait %s, le total de TVA dit %s.", {Montant(montants), Montant(f.TotalTva)});
        if (Differents(bases, f.TotalHt))
            return texte("Les bases de TVA font %s, le total HT dit %s.", {Montant(bases), Montant(f.TotalHt)});
    }
    // Only a typed invoice has its VAT recalculated for each rate, with 0.05 of tolerance. On
    // 100.10 at 20 % the result is 20.02: 20.07 is accepted, 20.08 is refused.
    if (f.Origine == Papier)
        for (const TxTvaRecue& t : f.Tva) {
            const Monnaie calculee = AuCentime(t.Base.VersDouble() * t.Taux / 100.0);
            const Monnaie ecart = calculee > t.Montant ? calculee - t.Montant : t.Montant - calculee;
            if (ecart > Monnaie::DepuisUnites(500))
                return texte("La TVA à %s %% sur %s ne fait pas %s.",
                             {FormaterAuPlus(t.Taux, 2), Montant(t.Base), Montant(t.Montant)});
        }
    return {};
}

// Inserts when f.Id is 0 and updates otherwise, rewriting the VAT rows and lines each time. Throws
// with a message for the user when the checks fail, when the supplier already has that reference,
// or when a supplier invoice has been made from the row.
qint64 Enregistrer(TxFactureRecue& f)
{
    // Asked of the database and not of f, whose copy may be out of date. A stored electronic
    // invoice is the supplier's own document, so its amounts and lines stay as they were read and
    // only the note can be edited; Verifier is then not needed.
    const bool noteSeule =
        f.Id > 0
        && Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES WHERE ID_FACTURE_RECUE = ? "
                                                     "AND (ID_PIECE IS NOT NULL OR ORIGINE = 'FE')"),
                                      {sepa::Id64(f.Id)}, 0)
               > 0;
    const TxValeursRecues v = Normaliser(f);
    if (!noteSeule) {
        const QString message = Verifier(f);
        if (!message.isEmpty())
            throw EZov(message);
    }

    // The work is done on a copy of the id, so a transaction that fails leaves f as it was and the
    // save can be tried again.
    qint64 id = f.Id;
    Connexion().DansTransaction([&] {
        if (noteSeule) {
            Connexion().Executer(QStringLiteral("UPDATE FACTURES_RECUES SET NOTE = ? WHERE ID_FACTURE_RECUE = ?"),
                                 {v.Note, sepa::Id64(id)});
            return;
        }
        // The order is that of both statements below. The file, when there is one to write, is
        // added after the note, and in the update the id comes last for the WHERE clause.
        const QVariantList colonnes{f.IdTiers,
                                    f.Origine,
                                    v.Format,
                                    v.Reference,
                                    f.DateDocument.SansHeure().VersDate(),
                                    v.DateEcheance,
                                    v.Conditions,
                                    v.Moyen,
                                    v.Devise,
                                    QVariant::fromValue(f.TotalHt),
                                    QVariant::fromValue(f.TotalTva),
                                    QVariant::fromValue(f.TotalTtc),
                                    v.NomFichier,
                                    v.Empreinte,
                                    v.Note};
        const QString fichier = f.FichierChange ? QStringLiteral(", FICHIER") : QString();
        if (id > 0) {
            QVariantList p = colonnes;
            if (f.FichierChange)
                p << v.Fichier;
            p << sepa::Id64(id);
            int n = 0;
            try {
                n = Connexion().Executer(
                    QStringLiteral("UPDATE FACTURES_RECUES SET ID_TIERS = ?, ORIGINE = ?, FORMAT = ?, REFERENCE = ?, "
                                   "DATE_DOCUMENT = ?, DATE_ECHEANCE = ?, CONDITIONS_PAIEMENT = ?, MOYEN_PAIEMENT = ?, DEVISE = ?,"
                                   " TOTAL_HT = ?, TOTAL_TVA = ?, TOTAL_TTC = ?, "
                                   "NOM_FICHIER = ?, EMPREINTE = ?, NOTE = ?%1 WHERE ID_FACTURE_RECUE = ? AND ID_PIECE IS NULL")
                        .arg(f.FichierChange ? QStringLiteral(", FICHIER = ?") : QString()),
                    p);
            } catch (const std::exception& e) {
                // A corrected reference that another invoice of the supplier has.
                if (EstCleUnique(e))
                    RefuserDoublon(v.Reference);
                throw;
            }
            // The row may have received its supplier invoice since noteSeule was read. The
            // condition on ID_PIECE in the update then matches nothing, and the refusal leaves the
            // stored invoice as it is.
            if (n == 0)
                sepa::Refuser("Cette facture reçue a fait sa facture fournisseur : elle ne se corrige plus.");
        } else {
            // Gives the clear message in the ordinary case; the unique index behind the insert
            // covers two saves made at the same moment.
            if (Connexion().ScalaireEntier(
                    QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES WHERE ID_TIERS = ? AND REFERENCE = ?"),
                    {f.IdTiers, v.Reference}, 0)
                > 0)
                RefuserDoublon(v.Reference);
            QVariantList p = colonnes;
            if (f.FichierChange)
                p << v.Fichier;
            auto q = Connexion().Requete(
                QStringLiteral("INSERT INTO FACTURES_RECUES (ID_TIERS, ORIGINE, FORMAT, REFERENCE, DATE_DOCUMENT, "
                               "DATE_ECHEANCE, CONDITIONS_PAIEMENT, MOYEN_PAIEMENT, DEVISE, TOTAL_HT, TOTAL_TVA, TOTAL_TTC, "
                               "NOM_FICHIER, EMPREINTE, NOTE%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2) RETURNING ID_FACTURE_RECUE")
                    .arg(fichier, f.FichierChange ? QStringLiteral(", ?") : QString()));
            q->LierPositions(p);
            try {
                q->Executer();
            } catch (const std::exception& e) {
                // Another workstation saved the same invoice meanwhile: the
                // unique index, committed or not, says so.
                if (EstCleUnique(e) || EstConflitVerrou(e))
                    RefuserDoublon(v.Reference);
                throw;
            }
            id = q->Champ(0).Entier64();
        }

        // The detail is deleted and written again in full, so removed rows need no tracking. Being
        // in the same transaction as the heading, it can't be lost if an insert fails.
        Connexion().Executer(QStringLiteral("DELETE FROM FACTURES_RECUES_TVA WHERE ID_FACTURE_RECUE = ?"), {sepa::Id64(id)});
        {
            auto t = Connexion().Requete(
                QStringLiteral("INSERT INTO FACTURES_RECUES_TVA (ID_FACTURE_RECUE, TAUX, BASE, MONTANT) VALUES (?, ?, ?, ?)"));
            for (const TxTvaRecue& l : f.Tva) {
                // Only a row with neither base nor VAT is left out. A base of 100.00 at 0 % is
                // written, because Verifier counts it in the total without VAT.
                if (l.Base.EstNul() && l.Montant.EstNul())
                    continue;
                t->LierPositions({sepa::Id64(id), l.Taux, QVariant::fromValue(l.Base), QVariant::fromValue(l.Montant)});
                t->Executer();
            }
        }
        Connexion().Executer(QStringLiteral("DELETE FROM FACTURES_RECUES_LIGNES WHERE ID_FACTURE_RECUE = ?"), {sepa::Id64(id)});
        auto l = Connexion().Requete(
            QStringLiteral("INSERT INTO FACTURES_RECUES_LIGNES (ID_FACTURE_RECUE, ORDRE, NUMERO, REFERENCE, DESIGNATION, "
                           "QUANTITE, UNITE, PRIX_NET, MONTANT_HT, TAUX_TVA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // One prepared statement serves all the lines, bound again for each. The texts are cut
        // here, since Normaliser handles the heading only.
        for (const TxLigneDocument& d : f.Lignes) {
            l->LierPositions({sepa::Id64(id), d.Ordre, TexteOuNull(d.Numero.left(20)), TexteOuNull(d.Reference.left(50)),
                              TexteOuNull(d.Designation.left(250)), d.Quantite, TexteOuNull(d.Unite.left(10)), d.PrixNet,
                              QVariant::fromValue(d.MontantHt), d.TauxTva});
            l->Executer();
        }
    });
    // Reached only once the transaction has succeeded. FichierChange goes back to false so that
    // the next save of the same record does not send the file again.
    f.Id = id;
    f.FichierChange = false;
    return id;
}

// The condition on ID_PIECE is part of the delete itself, so an invoice that gets its supplier
// invoice at the last moment is not removed. When nothing was deleted, a second query tells the
// two cases apart: a row still there is refused with the reason, while one already gone is
// accepted in silence.
void Supprimer(qint64 id)
{
    Connexion().DansTransaction([&] {
        const int n = Connexion().Executer(
            QStringLiteral("DELETE FROM FACTURES_RECUES WHERE ID_FACTURE_RECUE = ? AND ID_PIECE IS NULL"), {sepa::Id64(id)});
        if (n == 0
            && Connexion().ScalaireEntier(
                   QStringLiteral("SELECT COUNT(*) FROM FACTURES_RECUES WHERE ID_FACTURE_RECUE = ?"), {sepa::Id64(id)}, 0)
                   > 0)
            sepa::Refuser("Cette facture reçue a fait sa facture fournisseur : elle ne se supprime pas. Supprimez d'abord "
                    "la facture fournisseur, tant qu'elle est provisoire.");
    });
}

} // namespace TxFacturesRecues
} // namespace zov
