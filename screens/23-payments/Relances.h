#pragma once
// Customer dunning on screen: the letters prepared and sent (by e-mail with
// their PDF, else printed for the post), the PDF a sent letter keeps, the
// customer's account statement, and the recovery indemnity invoiced between
// professionals.
#include "data/payments/NiveauxRelance.h"
#include "data/payments/Relances.h"
#include "data/reference/Messagerie.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/lists/Fichier.h"

#include <QObject>

namespace zov {

// The private folder of the letters' PDFs.
QString DossierRelances();
// The PDF kept with a sent letter, opened by the desktop.
void xOuvrirPdfRelance(qint64 idRelance);
// The customer's account statement, through the print hook.
void xImprimerReleveClient(int32_t idTiers);
// The indemnity dialog of one customer; true when an invoice was made.
bool xFacturerIndemnite(int32_t idTiers);

// A letter of a run leaving by e-mail: its message, and its PDF, kept with
// it once sent.
struct TxLettreCourriel {
    int Index = 0; // among the run's letters
    TxEnvoiCourriel Envoi;
    QByteArray Pdf;
};

class TxFenetreDialogue;
class TZov_Tableau;
class TZov_Etiquette;

// The indemnity dialog's state, a child of its form.
class TxDialogueIndemnite : public QObject {
    Q_OBJECT
public:
    explicit TxDialogueIndemnite(TxFenetreDialogue* form);
    QString LireCellule(int ligne, int colonne) const;
    bool EcrireCellule(int ligne, int colonne, const QString& valeur);
    QString Resume() const;
    void MajResume();

    QVector<TxIndemniteProposee> FLignes;
    QVector<bool> FCoches;
    TZov_Tableau* FTab = nullptr;
    TZov_Etiquette* FEti = nullptr;
};
// The dialog over the proposals (the caller frees the form).
TxFenetreDialogue* CreerDialogueIndemnite(const QVector<TxIndemniteProposee>& lignes, TxDialogueIndemnite*& etat);

class TxVueRelancesClients : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueRelancesClients(QWidget* parent = nullptr);
    static QString Sql();
    bool Executer(const QString& cle) { return ExecuterAction(cle); }

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("APERCU"), QStringLiteral("ENVOYER"), QStringLiteral("INDEMNITE"), QStringLiteral("RELEVE")};
    }
    QString SqlListe() override { return Sql(); }
    QString ChampCle() override { return QStringLiteral("ID_RELANCE"); }
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    void AjouterBoutonsActions() override;
    QVector<TxDocumentImprimable> DocumentsImprimables() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString&) override { return false; }
    void OuvrirSansFiche(int) override { ExecuterAction(QStringLiteral("APERCU")); }

private:
    bool LireCourante(TxRelance& r);
    void Preparer();
    void Apercu();
    void Envoyer();
    void Supprimer();
    // One letter sent, by e-mail when an address is given, else printed.
    // One letter, checked and its PDF kept: by post (no address) it is marked
    // sent at once, false; by e-mail its message is ready in lettre, true.
    bool PreparerUne(const TxRelance& relance, const QString& courriel, TxLettreCourriel& lettre);
    TxNiveauRelance NiveauDe(int32_t niveau) const;
    // The recovery fee asked for each customer of those letters, one
    // question each (after a run: from the sends' panel, when asked).
    static void FacturerIndemnites(const QVector<TxRelance>& relances, const QVector<int>& indemnites);

    QVector<TxNiveauRelance> FNiveaux;
    int FImprimees = 0;
    TxReglagesMessagerie FReglages;
};

} // namespace zov
