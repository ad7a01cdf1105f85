/*
 * Turns the period's customer payments, cheque deposits and supplier payments into entries
 * appended to FP.Ecritures. A pass first reads its rows into memory and lets the query go, then
 * takes them one by one: it chooses the bank side, fills the entry's heading, adds the lines and
 * records which rows the entry covers. A positive amount is a debit and a negative one a credit.
 * FSorte and FV are shared by the passes, so they are filled afresh before FL.Debut builds the
 * label and before the lines are added. A cancellation takes its accounts from the payment it
 * cancels, but its number, date and amount from its own row.
 */
#include "screens/24-banking/data/EcrituresTresorerie.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "screens/24-banking/data/TransfertCompta.h"

#include <QVector>

namespace zov {

namespace {

// Thirteen columns in the order LireReglement reads them by position; a column added or moved here
// must be moved there and in the supplier selections as well. The text ends with a space so that a
// WHERE clause can follow directly.
const QString ColonnesClients = QStringLiteral(
    "SELECT R.ID_REGLEMENT, R.NUMERO, R.NATURE, R.ID_TIERS, R.DATE_REGLEMENT, R.MONTANT, COALESCE(R.MOYEN_NORME, ''), "
    "COALESCE(R.MOYEN, R.MODE_REGLEMENT, ''), COALESCE(R.REFERENCE, ''), COALESCE(R.ID_BANQUE, 0), COALESCE(R.ID_ANNULE, 0), "
    "COALESCE(R.ID_REMISE, 0), CASE WHEN R.VALIDE_LE IS NULL THEN 1 ELSE 0 END FROM REGLEMENTS_CLIENTS R ");

// The constant pattern is translated before the values go in, so one translation serves whatever
// number or bank name is shown.
QString Message(const char* texte, const QVariantList& valeurs)
{
    return Format(Traduire(QString::fromUtf8(texte)), valeurs);
}

QString JourTexte(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

QVariant Id64(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// Reads the whole selection into memory; a query that opens on no row gives an empty list. The
// callers can then run other queries for each payment with this one already finished.
QVector<TxRegLu> Lire(TxRequete& q)
{
    QVector<TxRegLu> r;
    for (bool ok = q.Ouvrir(); ok && !q.Eof(); q.Suivant())
        r << LireReglement(q);
    return r;
}

} // namespace

// The fields are filled by position, so a selection with its columns in another order would fill
// the wrong ones without any error. The date loses its time of day, and the last column becomes
// true only for 1, a payment not yet validated or frozen.
TxRegLu LireReglement(const TxRequete& q)
{
    TxRegLu r;
    r.Id = q.Champ(0).Entier64();
    r.Numero = Rogner(q.Champ(1).Texte());
    r.Nature = Rogner(q.Champ(2).Texte());
    r.IdTiers = q.Champ(3).Entier();
    r.DateReg = q.Champ(4).Date().SansHeure();
    r.Montant = q.Champ(5).Devise();
    r.Moyen = Rogner(q.Champ(6).Texte());
    r.Mode = Rogner(q.Champ(7).Texte());
    r.Reference = Rogner(q.Champ(8).Texte());
    r.IdBanque = q.Champ(9).Entier();
    r.IdAnnule = q.Champ(10).Entier64();
    r.IdRemise = q.Champ(11).Entier64();
    r.AValider = q.Champ(12).Entier() == 1;
    return r;
}

// Used by the passes to find the payment that a cancellation points to. Both selections must give
// the same 13 columns: the supplier one puts a literal 0 where the deposit stands, and tests
// FIGE_LE where the customer one tests VALIDE_LE.
TxRegLu ReglementParId(qint64 id, bool fournisseur)
{
    auto q = Connexion().Requete(
        fournisseur
            ? QStringLiteral("SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, COALESCE(MOYEN_NORME, ''), "
                             "COALESCE(MOYEN, MODE_REGLEMENT, ''), COALESCE(REFERENCE, ''), COALESCE(ID_BANQUE, 0), "
                             "COALESCE(ID_ANNULE, 0), 0, CASE WHEN FIGE_LE IS NULL THEN 1 ELSE 0 END FROM REGLEMENTS_FOURNISSEURS "
                             "WHERE ID_REGLEMENT = :ID")
            : QStringLiteral("SELECT ID_REGLEMENT, NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, COALESCE(MOYEN_NORME, ''), "
                             "COALESCE(MOYEN, MODE_REGLEMENT, ''), COALESCE(REFERENCE, ''), COALESCE(ID_BANQUE, 0), "
                             "COALESCE(ID_ANNULE, 0), COALESCE(ID_REMISE, 0), CASE WHEN VALIDE_LE IS NULL THEN 1 ELSE 0 END "
                             "FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = :ID"));
    q->Lier(QStringLiteral("ID"), Id64(id));
    return q->Ouvrir() ? LireReglement(*q) : TxRegLu();
}

// Several codes share one short word: 30 and 58 both give VIR, 49 and 59 both give PRLV. A code
// outside the list, or an empty one, gives the mode text as it was passed, without trimming it.
QString CodeMoyen(const QString& moyen, const QString& mode)
{
    const QString m = Rogner(moyen);
    if (m == u"20")
        return QStringLiteral("CHQ");
    if (m == u"30" || m == u"31" || m == u"42" || m == u"58")
        return QStringLiteral("VIR");
    if (m == u"49" || m == u"59")
        return QStringLiteral("PRLV");
    if (m == u"48" || m == u"54" || m == u"55")
        return QStringLiteral("CB");
    if (m == u"10")
        return QStringLiteral("ESP");
    return mode;
}

// Looks the trimmed code up in FMoyens first, so a means is read from the database once for this
// object however many payments use it. An empty code runs no query and gives an empty account,
// which sends LigneDuMoyen back to the bank.
TxMoyenCompta TxPreparateur::MoyenCompta(const QString& code)
{
    const QString c = Rogner(code);
    const auto it = FMoyens.constFind(c);
    if (it != FMoyens.constEnd())
        return *it;
    TxMoyenCompta m;
    if (!c.isEmpty()) {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT COALESCE(COMPTE_COMPTABLE, ''), COALESCE(LIBELLE, '') FROM MOYENS_PAIEMENT WHERE CODE = :C"));
        q->Lier(QStringLiteral("C"), c);
        if (q->Ouvrir()) {
            m.Compte = Rogner(q->Champ(0).Texte());
            m.Libelle = Rogner(q->Champ(1).Texte());
        }
    }
    // An unknown code is kept too, with its empty account; otherwise every payment with that code
    // would query again.
    FMoyens.insert(c, m);
    return m;
}

// The account set on the payment means wins over the bank's own, and the bank's is used when the
// means has none. The amount is passed apart from the source because a cancellation takes the
// accounts of the cancelled payment but its own amount; the caller has already given it its sign.
TxLigneEcriture TxPreparateur::LigneDuMoyen(const TxRegLu& source, const TxBanqueCompta& banque, Monnaie montant)
{
    // A cheque paid in goes through its deposit's bank, whatever its means.
    if (source.IdRemise <= 0) {
        const TxMoyenCompta m = MoyenCompta(source.Mode);
        if (!m.Compte.isEmpty())
            return NouvelleLigne(m.Compte, m.Libelle, montant, llBanque, QString());
    }
    return NouvelleLigne(banque.Compte, banque.Libelle, montant, llBanque, QString());
}

// Goes from the payment's allocations to the instalments and then to their invoices, and answers
// only when one invoice number comes out. Two instalments of the same invoice still give its
// number, thanks to DISTINCT; two different invoices give an empty text, as does a payment without
// allocation.
QString TxPreparateur::FactureUnique(qint64 idReglement, bool fournisseur) const
{
    if (idReglement <= 0)
        return {};
    auto q = Connexion().Requete(
        fournisseur ? QStringLiteral("SELECT DISTINCT P.NUMERO FROM REGLEMENTS_FOU_AFFECTATIONS A JOIN PIECES_ACHAT_ECHEANCES E "
                                     "ON E.ID_ECHEANCE = A.ID_ECHEANCE JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
                                     "WHERE A.ID_REGLEMENT = :R")
                    : QStringLiteral("SELECT DISTINCT P.NUMERO FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN PIECES_VENTE_ECHEANCES E "
                                     "ON E.ID_ECHEANCE = A.ID_ECHEANCE JOIN PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE "
                                     "WHERE A.ID_REGLEMENT = :R"));
    q->Lier(QStringLiteral("R"), Id64(idReglement));
    if (!q->Ouvrir())
        return {};
    const QString numero = Rogner(q->Champ(0).Texte());
    // A second row means a second invoice number, so neither is named.
    return q->Suivant() ? QString() : numero;
}

// Spares the query for each payment when neither the entry's reference nor its label needs the
// invoice number.
QString TxPreparateur::FacturesDuReglement(qint64 idReglement, bool fournisseur) const
{
    return (FO.Ecr() || FAvecFacture) ? FactureUnique(idReglement, fournisseur) : QString();
}

void TxPreparateur::PreparerReglementsClients()
{
    QVector<TxRegLu> lignes;
    {
        auto q = Connexion().Requete(ColonnesClients
                                     + QStringLiteral("WHERE R.DATE_REGLEMENT BETWEEN :DU AND :AU AND R.NATURE IN ('ENCAISSEMENT', "
                                                      "'REMBOURSEMENT',   'ANNULATION', 'ECART')")
                                     + FiltreNonTransferes(QStringLiteral("R"), QStringLiteral("ID_REGLEMENT"))
                                     + QStringLiteral(" ORDER BY R.DATE_REGLEMENT, R.NUMERO"));
        q->Lier(QStringLiteral("DU"), FP.Du.VersDate());
        q->Lier(QStringLiteral("AU"), FP.Au.VersDate());
        // The parameter N belongs to the text added by FiltreNonTransferes. Its value must be the
        // nature given to TxElementTransfert at the end of the loop, or payments already
        // transferred would not be recognised.
        q->Lier(QStringLiteral("N"), QStringLiteral("REG_CLIENT"));
        lignes = Lire(*q);
    }
    const bool deuxTemps = FO.Cheques == u"DEUX_TEMPS";
    const QString chequesAEncaisser = Traduire(QStringLiteral("Chèques à encaisser"));
    for (const TxRegLu& r : lignes) {
        const bool annulation = r.Nature == u"ANNULATION";
        // If the cancelled payment can't be found, o is an empty record: its nature and means are
        // empty, so it takes the branch for payments other than cheques, with bank 0.
        const TxRegLu o = annulation ? ReglementParId(r.IdAnnule, false) : r;
        // A deposited cheque follows the bank of its deposit, which may differ from the one on the
        // payment.
        const int32_t banqueRemise =
            o.IdRemise > 0 ? Connexion().ScalaireEntier(QStringLiteral("SELECT ID_BANQUE FROM REMISES_BANQUE WHERE ID_REMISE = ?"),
                                                        {Id64(o.IdRemise)}, 0)
                           : 0;
        TxBanqueCompta b;
        TxLigneEcriture banque;
        // The sign of the original difference chooses the account, not that of this row. A
        // difference of 0.02 goes to EcartDebit, and its cancellation at -0.02 goes there too, so
        // the account returns to zero instead of the other one being used.
        if (o.Nature == u"ECART") {
            b = BanqueCompta(r.IdBanque);
            banque = NouvelleLigne(o.Montant > Monnaie() ? FO.EcartDebit : FO.EcartCredit, Traduire(QStringLiteral("Écarts de règlement")),
                                   r.Montant, llEcart, QString());
        } else if (o.Moyen != u"20" || o.Nature != u"ENCAISSEMENT") {
            // Every payment but a cheque received, a refund made by cheque included, since its
            // nature is not ENCAISSEMENT.
            b = BanqueCompta(o.IdRemise > 0 ? banqueRemise : o.IdBanque);
            banque = LigneDuMoyen(o, b, r.Montant);
        } else if (!annulation) {
            // A cheque received travels with its deposit unless it goes in two steps.
            if (!deuxTemps)
                continue;
            // In two steps the cheque waits on FO.CompteCheques, though the entry is already in
            // the bank's journal; PreparerRemises later credits that same account with the
            // deposit's total.
            b = BanqueCompta(r.IdRemise > 0 ? banqueRemise : r.IdBanque);
            banque = NouvelleLigne(FO.CompteCheques, chequesAEncaisser, r.Montant, llBanque, QString());
        } else if (o.IdRemise > 0) {
            // The cancelled cheque had been deposited, so its amount is already on the bank
            // account in either mode, and the reversal must be made there.
            b = BanqueCompta(banqueRemise);
            banque = NouvelleLigne(b.Compte, b.Libelle, r.Montant, llBanque, QString());
        } else {
            // In one step a cheque that was not deposited has made no entry, so its cancellation
            // has nothing to reverse. In two steps it is taken back from the account where it
            // waits.
            if (!deuxTemps)
                continue;
            b = BanqueCompta(o.IdBanque);
            banque = NouvelleLigne(FO.CompteCheques, chequesAEncaisser, r.Montant, llBanque, QString());
        }

        TxEcriture e;
        e.Journal = b.Journal;
        e.JournalLib = b.Libelle;
        e.Numero = r.Numero;
        e.PieceRef = r.Numero;
        e.DateEcriture = r.DateReg;
        e.PieceDate = r.DateReg;
        e.TypePiece = QStringLiteral("REGCLI");
        e.CreeLe = r.DateReg;

        FSorte = leReglementClient;
        // Started again from empty, so that nothing of the previous payment stays in the label.
        FV = TxValeursLibelle();
        FV.Numero = r.Numero;
        FV.DateEcriture = JourTexte(r.DateReg);
        const TxTiersCompta t = TiersCompta(r.IdTiers, false);
        FV.CodeTiers = t.Code;
        FV.NomTiers = t.Nom;
        // Reference, means and invoice come from o, so a cancellation is labelled with those of
        // the payment it cancels.
        FV.Reference = o.Reference;
        FV.Moyen = CodeMoyen(o.Moyen, o.Mode);
        FV.Facture = FacturesDuReglement(o.Id, false);
        FV.Journal = e.Journal;
        e.Libelle = FL.Debut(FSorte, FV);

        const TxLigneEcriture tiers = LigneTiers(r.IdTiers, false, false, -r.Montant, QString());
        if (FO.Ecr())
            banque.Reference = FV.Facture;
        AjouterLigne(e, banque);
        AjouterLigne(e, tiers);
        // The missing account is blamed on the bank only when the line carries the bank's name.
        // The cheque and difference accounts come from the options and have labels of their own,
        // so they do not raise this message.
        if (b.Journal.isEmpty())
            Signaler(Message("%s : aucune banque pour ce règlement (Administration ▸ Banques).", {r.Numero}));
        else if (banque.Compte.isEmpty() && banque.CompteLib == b.Libelle)
            Signaler(Message("La banque %s n'a pas de compte comptable (Administration ▸ Banques).", {b.Libelle}));
        e.Elements << TxElementTransfert{QStringLiteral("REG_CLIENT"), r.Id, r.AValider};
        FP.Ecritures << e;
    }
}

// One entry per deposit: the bank is debited for the total, then the credit goes either to the
// waiting cheques in one line or to the customers, one line per cheque. In the second case this
// pass also records the cheques as transferred, because PreparerReglementsClients has left them
// out.
void TxPreparateur::PreparerRemises()
{
    QVector<qint64> ids;
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT R.ID_REMISE FROM REMISES_BANQUE R WHERE R.DATE_REMISE BETWEEN :DU AND :AU "
                                                    "AND R.NB > 0")
                                     + FiltreNonTransferes(QStringLiteral("R"), QStringLiteral("ID_REMISE"))
                                     + QStringLiteral(" ORDER BY R.DATE_REMISE, R.NUMERO"));
        q->Lier(QStringLiteral("DU"), FP.Du.VersDate());
        q->Lier(QStringLiteral("AU"), FP.Au.VersDate());
        q->Lier(QStringLiteral("N"), QStringLiteral("REMISE"));
        for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
            ids << q->Champ(0).Entier64();
    }
    const bool deuxTemps = FO.Cheques == u"DEUX_TEMPS";
    for (qint64 id : ids) {
        QString numero;
        DateHeure date;
        Monnaie montant;
        int32_t idBanque = 0;
        {
            auto q = Connexion().Requete(QStringLiteral("SELECT NUMERO, DATE_REMISE, MONTANT, ID_BANQUE FROM REMISES_BANQUE WHERE ID_REMISE = :R"));
            q->Lier(QStringLiteral("R"), Id64(id));
            // A deposit deleted since the list was read is passed over.
            if (!q->Ouvrir())
                continue;
            numero = Rogner(q->Champ(0).Texte());
            date = q->Champ(1).Date().SansHeure();
            montant = q->Champ(2).Devise();
            idBanque = q->Champ(3).Entier();
        }
        QVector<TxRegLu> cheques;
        {
            auto q = Connexion().Requete(ColonnesClients
                                         + QStringLiteral("WHERE R.ID_REMISE = :R AND R.NATURE = 'ENCAISSEMENT' ORDER BY R.NUMERO, R.ID_REGLEMENT"));
            q->Lier(QStringLiteral("R"), Id64(id));
            cheques = Lire(*q);
        }
        const TxBanqueCompta b = BanqueCompta(idBanque);

        TxEcriture e;
        e.Journal = b.Journal;
        e.JournalLib = b.Libelle;
        e.Numero = numero;
        e.PieceRef = numero;
        e.DateEcriture = date;
        e.PieceDate = date;
        e.TypePiece = QStringLiteral("REMISE");
        e.CreeLe = date;

        FSorte = leRemise;
        FV = TxValeursLibelle();
        FV.Numero = numero;
        FV.DateEcriture = JourTexte(date);
        // Counts the cheques received that are attached to the deposit, whether or not each gets a
        // line below.
        FV.NbCheques = QString::number(cheques.size());
        FV.Moyen = QStringLiteral("CHQ");
        FV.Journal = e.Journal;
        e.Libelle = FL.Debut(FSorte, FV);

        AjouterLigne(e, NouvelleLigne(b.Compte, b.Libelle, montant, llBanque, QString()));
        e.Elements << TxElementTransfert{QStringLiteral("REMISE"), id, false};
        // Three cheques for 450.00 in all give the bank 450.00 and the waiting account -450.00.
        // The cheques are not added to the elements here, since their own payment entries already
        // carry them.
        if (deuxTemps) {
            AjouterLigne(e, NouvelleLigne(FO.CompteCheques, Traduire(QStringLiteral("Chèques à encaisser")), -montant, llBanque, QString()));
        } else {
            // The deposit's own label values, put back after each cheque so that one customer's
            // name or invoice does not pass into the next line.
            const TxValeursLibelle remise = FV;
            for (const TxRegLu& c : cheques) {
                if (!FP.Reprise
                    && Connexion().ScalaireEntier(
                           QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = ? AND ID_ELEMENT = ?"),
                           {QStringLiteral("REG_CLIENT"), Id64(c.Id)}, 0)
                           > 0)
                    continue;
                const TxTiersCompta t = TiersCompta(c.IdTiers, false);
                FV.CodeTiers = t.Code;
                FV.NomTiers = t.Nom;
                FV.Reference = c.Reference;
                FV.Facture = FacturesDuReglement(c.Id, false);
                TxLigneEcriture l = LigneTiers(c.IdTiers, false, false, -c.Montant, QString());
                if (FO.Ecr())
                    l.Reference = FV.Facture;
                AjouterLigne(e, l);
                FV = remise;
                e.Elements << TxElementTransfert{QStringLiteral("REG_CLIENT"), c.Id, c.AValider};
            }
        }
        if (b.Compte.isEmpty())
            Signaler(Message("La banque %s n'a pas de compte comptable (Administration ▸ Banques).", {b.Libelle}));
        FP.Ecritures << e;
    }
}

// Mirrors the customer pass with the signs turned round: the supplier is debited r.Montant and the
// bank credited. There is no deposit to follow, so a cheque is treated like the other means.
void TxPreparateur::PreparerReglementsFournisseurs()
{
    if (!FO.TransfererFournisseurs)
        return;
    QVector<TxRegLu> lignes;
    {
        auto q = Connexion().Requete(
            QStringLiteral("SELECT R.ID_REGLEMENT, R.NUMERO, R.NATURE, R.ID_TIERS, R.DATE_REGLEMENT, R.MONTANT, COALESCE(R.MOYEN_NORME, ''), "
                           "COALESCE(R.MOYEN, R.MODE_REGLEMENT, ''), COALESCE(R.REFERENCE, ''), COALESCE(R.ID_BANQUE, 0), "
                           "COALESCE(R.ID_ANNULE, 0), 0, CASE WHEN R.FIGE_LE IS NULL THEN 1 ELSE 0 END FROM REGLEMENTS_FOURNISSEURS R "
                           "WHERE R.DATE_REGLEMENT BETWEEN :DU AND :AU AND R.NATURE IN ('DECAISSEMENT', 'REMBOURSEMENT',   "
                           "'ANNULATION', 'ECART')")
            + FiltreNonTransferes(QStringLiteral("R"), QStringLiteral("ID_REGLEMENT")) + QStringLiteral(" ORDER BY R.DATE_REGLEMENT, R.NUMERO"));
        q->Lier(QStringLiteral("DU"), FP.Du.VersDate());
        q->Lier(QStringLiteral("AU"), FP.Au.VersDate());
        q->Lier(QStringLiteral("N"), QStringLiteral("REG_FOU"));
        lignes = Lire(*q);
    }
    for (const TxRegLu& r : lignes) {
        const TxRegLu o = r.Nature == u"ANNULATION" ? ReglementParId(r.IdAnnule, true) : r;
        const TxBanqueCompta b = BanqueCompta(o.IdBanque);
        const bool ecart = o.Nature == u"ECART";
        // The two difference accounts change places compared with the customer pass, because the
        // line here is -r.Montant. A difference of 0.03 debits the supplier 0.03 and credits
        // EcartCredit 0.03. The test is again on o, so a cancellation returns to the same account.
        TxLigneEcriture banque =
            ecart ? NouvelleLigne(o.Montant > Monnaie() ? FO.EcartCredit : FO.EcartDebit, Traduire(QStringLiteral("Écarts de règlement")),
                                  -r.Montant, llEcart, QString())
                  : LigneDuMoyen(o, b, -r.Montant);

        TxEcriture e;
        e.Journal = b.Journal;
        e.JournalLib = b.Libelle;
        e.Numero = r.Numero;
        e.PieceRef = r.Numero;
        e.DateEcriture = r.DateReg;
        e.PieceDate = r.DateReg;
        e.TypePiece = QStringLiteral("REGFOU");
        e.CreeLe = r.DateReg;

        FSorte = leReglementFou;
        FV = TxValeursLibelle();
        FV.Numero = r.Numero;
        FV.DateEcriture = JourTexte(r.DateReg);
        const TxTiersCompta t = TiersCompta(r.IdTiers, true);
        FV.CodeTiers = t.Code;
        FV.NomTiers = t.Nom;
        FV.Reference = o.Reference;
        FV.Moyen = CodeMoyen(o.Moyen, o.Mode);
        FV.Facture = FacturesDuReglement(o.Id, true);
        FV.Journal = e.Journal;
        e.Libelle = FL.Debut(FSorte, FV);

        const TxLigneEcriture tiers = LigneTiers(r.IdTiers, true, false, r.Montant, QString());
        if (FO.Ecr())
            banque.Reference = FV.Facture;
        AjouterLigne(e, tiers);
        AjouterLigne(e, banque);
        // A missing journal is reported first, and alone, since without a bank the account is
        // missing as well. A difference is left out of the second message because its account
        // comes from the options.
        if (b.Journal.isEmpty())
            Signaler(Message("%s : aucune banque pour ce règlement (Administration ▸ Banques).", {r.Numero}));
        else if (!ecart && banque.Compte.isEmpty())
            Signaler(Message("La banque %s n'a pas de compte comptable (Administration ▸ Banques).", {b.Libelle}));
        e.Elements << TxElementTransfert{QStringLiteral("REG_FOU"), r.Id, r.AValider};
        FP.Ecritures << e;
    }
}

} // namespace zov
