#pragma once
// The sales document lists: one base that builds the statements, columns,
// standard layout and toolbar from the list's first kind, and hands every
// change to the document service or the editor's operations; each kind only
// gives its title, codes, record-form key and names.
#include "ui/lists/Fichier.h"

#include <QStringList>

namespace zov {

class TxVuePiecesVente : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVuePiecesVente(QWidget* parent = nullptr);

    // The state label of invoice-kind documents (alias P), over one of the two
    // line tables; the nature is that of the accounting transfer. Raises EZov
    // for another table.
    static QString SqlEtatFacture(const QString& tableLignes, const QString& nature);
    // The plain state label, "Transféré en partie" by the lines still to take.
    static QString SqlEtat(const QString& tableLignes);
    // The number followed by ".NN" above the first version.
    static QString SqlNumero(const QString& alias);
    // The number as a list of these kinds shows it: with its version for
    // the kinds that take versions (quotes), else the stored column itself,
    // which a search by number reads through its index.
    static QString SqlNumero(const QString& alias, const QStringList& types);
    // The kind label of P.TYPE_PIECE for these codes, any other unchanged.
    static QString SqlLibelleType(const QStringList& codes);
    // The credit-note nature label.
    static QString SqlNature();
    // The codes as SQL literals separated by ", ".
    static QString TypesEnSql(const QStringList& types);

    const QStringList& Types() const { return FTypes; }
    QString TypeVente() const;
    bool ListeAchat() const;
    bool ListeFactures() const;
    QString TypeAcompte() const;

    // The actions, as the toolbar runs them.
    void TransfererCourante();
    void CopierCourante();
    void FactureAcompteCourante();
    void ValiderCourante();
    void ReglerCourante();
    void FactureElectroniqueSelection();

protected:
    // The bar's actions on the current row.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("VALIDER"), QStringLiteral("FACTURE_ACOMPTE"),
                                                         QStringLiteral("FACTURE_ELECTRONIQUE"), QStringLiteral("REGLEMENT")};
    }
    void Initialiser(const QString& titre, const QStringList& types, const QString& cleFiche, const QString& nomElement,
                     const QString& nomElements);

    QString SqlListe() override;
    QString SqlCles() override;
    QStringList ColonnesLegeres() override;
    QString ChampCle() override { return QStringLiteral("ID_PIECE"); }
    QString CleFiche() override { return FCleFiche; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override { return FNomElement; }
    QString NomPluriel() override { return FNomElements; }
    bool Feminin() override;
    bool ExecuterAction(const QString& cle) override;
    bool SupprimerCle(const QString& cle) override;
    bool ConfirmerSuppression(int) override { return true; }
    void AjouterBoutonsApresOuvrir() override;
    void AjouterBoutonsActions() override;
    bool AvecMenuImprimer() override;
    bool ImprimeDesDocuments() override { return true; }
    void ClicImprimer() override;

    // Lines, user and change date, then the hidden codes.
    void AjouterColonnesDeFin(bool avecSuiviLe);
    // The party's code (column cle, caption libelle), its billing name and town.
    void AjouterColonnesTiers(const QString& cle, const QString& libelle);
    // HT net to net to pay; the down payments shown on invoice lists.
    void AjouterColonnesTotaux(bool acomptesVisibles);
    // The extra-field columns of the placement for the list's codes.
    void AjouterZonesDesTypes(const QString& emplacement);
    // The current row's id; false, after the information box, without a row.
    bool IdCourantOuInformer(qint64& id);
    // Refreshes the list and tells the other views of its key.
    void Annoncer();

    QStringList FTypes;
    QString FCleFiche;
    QString FNomElement;
    QString FNomElements;
    TZov_Bouton* FBtTransferer = nullptr;

private:
    void DefinirColonnesCessions();
};

// The print menu of the current document (the list, or that document), or
// the list at once without a current row.
void ImprimerDepuisListe(TxVueFichier& vue);
// A row's document loaded and handed to the draft or the stored deletion;
// a failed load is a warning, a vanished document false without a word.
bool SupprimerPieceDeListe(const QString& cle, const QString& cleDroit);

class TxVueCommandes : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueCommandes(QWidget* parent = nullptr);
};
class TxVueOrdresReparation : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueOrdresReparation(QWidget* parent = nullptr);
};
class TxVueCessions : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueCessions(QWidget* parent = nullptr);
};
class TxVueLivraisons : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueLivraisons(QWidget* parent = nullptr);
};
class TxVueRetours : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueRetours(QWidget* parent = nullptr);
};
class TxVueFactures : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueFactures(QWidget* parent = nullptr);
};
class TxVueAvoirs : public TxVuePiecesVente {
    Q_OBJECT
public:
    explicit TxVueAvoirs(QWidget* parent = nullptr);
};

} // namespace zov
