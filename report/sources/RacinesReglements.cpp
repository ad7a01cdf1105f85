/*
 * Turns a dunning record, a customer's account or a cheque deposit into one root of single values
 * plus detail tables of one row per record. Each path reads and filters its records, collects the
 * root's fields, closes the collector with Declarer, then declares its tables and appends rows.
 * The letter and the statement take their customer fields from a shared helper; the deposit slip
 * has no single customer, so its rows carry the code and name instead.
 */
#include "report/sources/RacinesReglements.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/NouvellePiece.h"
#include "data/payments/Financier.h"
#include "data/payments/NiveauxRelance.h"
#include "data/payments/Reglements.h"
#include "data/payments/Relances.h"
#include "data/payments/Remises.h"
#include "data/reference/Mentions.h"
#include "data/reference/Societe.h"
#include "report/sources/DocumentEdition.h"
#include "report/sources/SourceEditions.h"

namespace zov::report {

// The trim matters when one part is empty: a label "Facture" with no number gives "Facture",
// without a trailing blank.
QString LibellePiece(const QString& type, const QString& numero)
{
    return Rogner(TxPiecesVente::LibelleType(type) + QLatin1Char(' ') + numero);
}

namespace {

TxValeur Texte(const QString& v) { return TxValeur::DeTexte(v); }
// For plain counts such as days late and levels; amounts of money go through ValeurMontant
// instead.
TxValeur Nombre(double v) { return TxValeur::DeNombre(v); }

} // namespace

void TxSourceEditions::AjouterChampsClient(int32_t idTiers, TxChampsEnCours& c)
{
    // The billing block is the one NouvellePourClient puts on an invoice for this customer, so the
    // letter and the statement follow the same address choice as a new FACCLI document. Only the
    // code and the VAT number are looked up separately.
    const TxPieceVente facture = TxPiecesVente::NouvellePourClient(idTiers, QStringLiteral("FACCLI"));
    const TxAdressePiece& a = facture.Facturation;
    c.Texte("ClientCode", "Code du client",
            Rogner(FConnexion->ScalaireChaine(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"), {idTiers},
                                              QString())));
    c.Texte("ClientTVA", "Numéro de TVA du client", NumeroTvaTiers(idTiers));
    c.Texte("FactCivilite", "Facturation : civilité", a.Civilite);
    c.Texte("FactNom", "Facturation : nom", a.Nom);
    c.Texte("FactAdresse", "Facturation : adresse", a.Adresse);
    c.Texte("FactCodePostal", "Facturation : code postal", a.CodePostal);
    c.Texte("FactVille", "Facturation : ville", a.Ville);
    c.Texte("FactPays", "Facturation : pays", a.Pays);
    c.Texte("FactContact", "Facturation : contact", a.Contact);
}

// Loads the stored record and hands it on; DeclarerRelanceDe works from the record alone, so a
// caller that already holds one can skip this read.
void TxSourceEditions::DeclarerRelance(qint64 idRelance) { DeclarerRelanceDe(TxRelances::Lire(idRelance)); }

void TxSourceEditions::DeclarerRelanceDe(const TxRelance& relance)
{
    // Stays default-built when no level has the letter's number, and the last match wins if
    // several do. Only the letter text and the penalties flag depend on it: the printed title
    // comes from the dunning record itself.
    TxNiveauRelance niveau;
    for (const TxNiveauRelance& n : TxNiveauxRelance::Liste(false))
        if (n.Niveau == relance.Niveau)
            niveau = n;
    // A sent letter keeps its sending day, without the time, so printing it again later does not
    // change its date. One not yet sent takes the current edition date.
    const DateHeure date = relance.EstEnvoyee() ? relance.EnvoyeeLe.SansHeure() : AujourdhuiEdition();
    const TxRenseignements societe = TxSocieteDal::Lire();
    QString penalites, indemnite;
    // Codes are matched whatever their case. A mention that is absent leaves its text empty, and a
    // repeated code keeps the last text met.
    for (const TxMention& m : TxMentions::Lister()) {
        if (m.Code.compare(QLatin1String("PENALITES"), Qt::CaseInsensitive) == 0)
            penalites = TxMentions::TexteMention(m, societe);
        else if (m.Code.compare(QLatin1String("INDEMNITE"), Qt::CaseInsensitive) == 0)
            indemnite = TxMentions::TexteMention(m, societe);
    }
    // Must come after the loop, which fills the text for every customer: the fixed indemnity is
    // printed for professionals only.
    if (!TxRelances::EstProfessionnel(relance.IdTiers))
        indemnite.clear();

    const QString racine = QStringLiteral("Relance");
    NoterDocumentDeclare(racine);
    DeclarerNomEnClair(racine, QString(), Traduire(QStringLiteral("Relance (le document)")));
    TxChampsEnCours c(*this, racine);
    c.Date("Date", "Date de la relance", date);
    c.Nombre("Niveau", "Niveau : 1 rappel, 2 relance, 3 mise en demeure…", relance.Niveau);
    c.Texte("Titre", "Libellé du niveau : Rappel, Relance, Mise en demeure…", relance.LibelleNiveau);
    c.Texte("Lettre", "Texte de la lettre (Financier ▸ Niveaux de relance)", niveau.TexteLettre);
    c.Montant("Total", "Total des échéances échues", relance.Montant);
    c.Montant("ADeduire", "À déduire : avoirs ouverts et règlements non posés", relance.ADeduire);
    c.Montant("NetARegler", "Net à régler", relance.NetARegler());
    // The flag does not empty the penalties text below it; a layout has to test the flag to leave
    // the mention out.
    c.Booleen("AvecPenalites", "Le niveau indique les pénalités (vrai / faux)", niveau.AvecPenalites);
    c.Texte("Penalites", "Pénalités de retard : la mention du dossier", penalites);
    c.Texte("Indemnite", "Indemnité forfaitaire de recouvrement : la mention du dossier, vide pour un particulier",
            indemnite);
    c.Booleen("Envoyee", "La relance est envoyée (vrai / faux)", relance.EstEnvoyee());
    // Adds to the same collector, so it has to run before Declarer for the customer's fields to
    // belong to this root.
    AjouterChampsClient(relance.IdTiers, c);
    c.Declarer();

    TxTableMemoire& t = DeclarerTableDecrite(
        *this, QStringLiteral("RelanceEcheances"), "Les échéances échues que porte la relance",
        {Colonne("Piece", scTexte, "Le document : type et numéro"), Colonne("Numero", scTexte, "Numéro du document"),
         Colonne("DatePiece", scDate, "Date du document"), Colonne("Echeance", scDate, "Date d'échéance"),
         Colonne("Montant", scNombre, "Montant de l'échéance"), Colonne("Regle", scNombre, "Déjà réglé"),
         Colonne("Reste", scNombre, "Reste à régler"), Colonne("Retard", scNombre, "Jours de retard"),
         Colonne("Niveau", scNombre, "Niveau de relance atteint")});
    // Values are matched to columns by position: a column added or moved above needs the same
    // change here. Remainder and days late are those held by the dunning lines, not worked out
    // again for the printing day.
    for (const TxLigneRelance& l : relance.Lignes)
        t.Ajouter({Texte(LibellePiece(l.TypePiece, l.NumeroPiece)), Texte(l.NumeroPiece), ValeurDate(l.DatePiece),
                   ValeurDate(l.DateEcheance), ValeurMontant(l.Montant), ValeurMontant(l.Regle), ValeurMontant(l.Reste),
                   Nombre(l.Retard), Nombre(l.Niveau)});
}

void TxSourceEditions::DeclarerReleve(int32_t idTiers)
{
    // Tested before anything is declared, so an unknown customer raises the error without leaving
    // a partly declared statement.
    if (FConnexion->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE ID_TIERS = ?"), {idTiers}, 0) == 0)
        throw ExReport(Traduire(QStringLiteral("Ce client n'existe plus.")));
    const DateHeure aujourdhui = AujourdhuiEdition();
    QVector<TxEcheance> echeances;
    // The test on the customer's id keeps both the totals and the table to this customer, whatever
    // else the list holds.
    for (const TxEcheance& e : TxEcheancier::Ouvertes(idTiers))
        if (e.IdTiers == idTiers)
            echeances.push_back(e);
    // Credit notes are kept apart from what is due, and both credits end up as positive sums. With
    // remainders of 100, 50 (late) and -30 for a credit note, plus 20 of unallocated payment,
    // totalDu is 150, echu 50, avoirs 30 and credit 20, so the balance is 150 - 30 - 20 = 100.
    Monnaie totalDu, echu, avoirs, credit;
    for (const TxEcheance& e : echeances) {
        if (e.Montant < Monnaie()) {
            avoirs -= e.Reste();
        } else {
            totalDu += e.Reste();
            // A delay of 0 is not overdue yet. Disputed instalments count in both sums like the
            // others.
            if (e.Retard(aujourdhui) > 0)
                echu += e.Reste();
        }
    }
    // The same filtered list feeds the credit total and the ReleveCredits table, so the two agree.
    QVector<TxReglement> reglements;
    for (const TxReglement& r : TxReglements::DuTiers(idTiers))
        // A cancellation goes with the payment it cancels: both stay out.
        if (r.EstArgent() && !r.NonAffecte().EstNul() && r.SupprimeLe.EstVide() && !r.Annule && r.IdAnnule <= 0) {
            reglements.push_back(r);
            credit += r.NonAffecte();
        }

    const QString racine = QStringLiteral("Releve");
    NoterDocumentDeclare(racine);
    DeclarerNomEnClair(racine, QString(), Traduire(QStringLiteral("Relevé de compte (le document)")));
    TxChampsEnCours c(*this, racine);
    c.Date("Date", "Date du relevé", aujourdhui);
    c.Montant("TotalDu", "Total des échéances ouvertes", totalDu);
    c.Montant("Echu", "Dont échu", echu);
    c.Montant("Avoirs", "Avoirs ouverts", avoirs);
    c.Montant("Credit", "Règlements non posés", credit);
    // Goes below zero when the credits exceed the debt: 100 due with 30 of credit notes and 90
    // unallocated gives -20.
    c.Montant("Solde", "Solde : ce que le client doit, avoirs et règlements non posés déduits",
              totalDu - avoirs - credit);
    AjouterChampsClient(idTiers, c);
    c.Declarer();

    TxTableMemoire& te = DeclarerTableDecrite(
        *this, QStringLiteral("ReleveEcheances"), "Les échéances ouvertes du client, avoirs compris",
        {Colonne("Piece", scTexte, "Le document : type et numéro"), Colonne("Numero", scTexte, "Numéro du document"),
         Colonne("DatePiece", scDate, "Date du document"), Colonne("Echeance", scDate, "Date d'échéance"),
         Colonne("Montant", scNombre, "Montant de l'échéance (négatif : un avoir)"),
         Colonne("Regle", scNombre, "Déjà réglé"), Colonne("Reste", scNombre, "Reste"),
         Colonne("Retard", scNombre, "Jours de retard"), Colonne("Litige", scBooleen, "En litige (vrai / faux)"),
         Colonne("Situation", scTexte, "En clair : « litige », les jours de retard, ou rien")});
    // A dispute takes precedence over lateness: 12 days late and disputed reads "litige", 12 days
    // late alone "12 j" before translation, and 0 or less leaves the text empty. The Retard column
    // still receives the raw number in each case.
    for (const TxEcheance& e : echeances) {
        const int32_t retard = e.Retard(aujourdhui);
        QString situation;
        if (e.Litige)
            situation = Traduire(QStringLiteral("litige"));
        else if (retard >= 1)
            situation = Format(Traduire(QStringLiteral("%d j")), {retard});
        te.Ajouter({Texte(LibellePiece(e.TypePiece, e.NumeroPiece)), Texte(e.NumeroPiece), ValeurDate(e.DatePiece),
                    ValeurDate(e.DateEcheance), ValeurMontant(e.Montant), ValeurMontant(e.Regle),
                    ValeurMontant(e.Reste()), Nombre(retard), TxValeur::DeBooleen(e.Litige), Texte(situation)});
    }
    TxTableMemoire& tc = DeclarerTableDecrite(
        *this, QStringLiteral("ReleveCredits"), "Les règlements du client qui ne sont posés sur rien",
        {Colonne("Numero", scTexte, "Numéro du règlement"), Colonne("Date", scDate, "Date du règlement"),
         Colonne("Mode", scTexte, "Mode de règlement"), Colonne("Montant", scNombre, "Montant du règlement"),
         Colonne("NonPose", scNombre, "Ce qui n'est posé sur rien")});
    // Both the full payment and its unallocated part are shown; only the latter enters the
    // balance.
    for (const TxReglement& r : reglements)
        tc.Ajouter({Texte(r.Numero), ValeurDate(r.DateReglement), Texte(r.ModeReglement), ValeurMontant(r.Montant),
                    ValeurMontant(r.NonAffecte())});
}

void TxSourceEditions::DeclarerRemise(qint64 idRemise)
{
    const TxRemise remise = TxRemises::Lire(idRemise);
    const QString racine = QStringLiteral("Remise");
    NoterDocumentDeclare(racine);
    DeclarerNomEnClair(racine, QString(), Traduire(QStringLiteral("Remise de chèques (le bordereau)")));
    TxChampsEnCours c(*this, racine);
    c.Texte("Numero", "Numéro de la remise", remise.Numero);
    c.Date("Date", "Date de la remise", remise.DateRemise);
    c.Texte("Banque", "Banque", remise.LibelleBanque);
    c.Texte("Iban", "IBAN de la banque", remise.Iban);
    // The count and the total come from the deposit record, not from adding up the cheque rows,
    // which are read separately below.
    c.Nombre("Nb", "Nombre de chèques", remise.Nb);
    c.Montant("Total", "Total de la remise", remise.Montant);
    c.Texte("Note", "Note", remise.Note);
    c.Declarer();
    TxTableMemoire& t = DeclarerTableDecrite(
        *this, QStringLiteral("RemiseCheques"), "Les chèques de la remise",
        {Colonne("Numero", scTexte, "Numéro du règlement"), Colonne("Date", scDate, "Date du règlement"),
         Colonne("Client", scTexte, "Code du client"), Colonne("Nom", scTexte, "Nom du client"),
         Colonne("Reference", scTexte, "Numéro du chèque"), Colonne("Montant", scNombre, "Montant")});
    for (const TxChequeRemise& q : TxRemises::ChequesDeRemise(idRemise))
        t.Ajouter({Texte(q.Numero), ValeurDate(q.DateReglement), Texte(q.CodeTiers), Texte(q.NomTiers),
                   Texte(q.Reference), ValeurMontant(q.Montant)});
}

} // namespace zov::report
