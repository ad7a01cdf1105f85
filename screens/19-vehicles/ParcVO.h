#pragma once
// The stock of new and used vehicles "VOVN.PARC" over V_VOVN_PARC: vehicles
// still in stock by default, closed ones muted, a negative expected margin
// in red; garage vehicles put into the stock, the current vehicle sold, the
// sales accounts, the police book. Older dossiers show fewer columns.
#include "data/vehicles/VO.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Fichier.h"

#include <QVector>

#include <memory>

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Date;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;

class TxVueParcVO : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueParcVO(QWidget* parent = nullptr);

    bool ExecuterAction(const QString& cle) override;

protected:
    // Buttons that act on the current row, off while there is none.
    QStringList ClesDeLigne() override
    {
        return TxVueFichier::ClesDeLigne() << QStringList{QStringLiteral("VENDRE")};
    }
    QString SqlListe() override { return TxParcVO::SqlListe(); }
    QString ChampCle() override { return QStringLiteral("ID_VOVN"); }
    QString CleFiche() override { return QStringLiteral("VOVN.PARC.FICHE"); }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return true; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;
    void AjouterBoutonsApresNouveau() override;
};

// The garage vehicles (no customer) that may enter the stock, ticked one by one.
class TxBoiteBascule {
public:
    TxBoiteBascule();
    ~TxBoiteBascule();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_Tableau* Tab() const { return FTab; }
    TZov_ListeDeroulante* LsGenre() const { return FLsGenre; }
    TZov_Etiquette* EtiNombre() const { return FEtiNombre; }
    TZov_Bouton* BtValider() const { return FBtValider; }
    const QVector<TxVehiculeABasculer>& Vehicules() const { return FVehicules; }

    void Cocher(int ligne, bool coche);
    int NbCoches() const;
    QString Genre() const;
    QVector<int32_t> Choisis() const;

private:
    QString Cellule(int ligne, int colonne) const;
    void MajNombre();

    std::unique_ptr<TxFenetreDialogue> FForm;
    TZov_Tableau* FTab = nullptr;
    TZov_ListeDeroulante* FLsGenre = nullptr;
    TZov_Etiquette* FEtiNombre = nullptr;
    TZov_Bouton* FBtValider = nullptr;
    QVector<TxVehiculeABasculer> FVehicules;
    QVector<bool> FCoches;
};

// The number of vehicles put into the stock, all or none; 0 when cancelled.
int xBasculerDansLeParc();

// The period of the police book.
class TxBoiteLivrePolice {
public:
    TxBoiteLivrePolice();
    ~TxBoiteLivrePolice();

    TxFenetreDialogue* Form() const { return FForm.get(); }
    TZov_Date* DtDu() const { return FDtDu; }
    TZov_Date* DtAu() const { return FDtAu; }
    TZov_Etiquette* EtiSansNumero() const { return FEtiSansNumero; }

private:
    std::unique_ptr<TxFenetreDialogue> FForm;
    TZov_Date *FDtDu = nullptr, *FDtAu = nullptr;
    TZov_Etiquette* FEtiSansNumero = nullptr;
};

// The print request of the vehicles entered between the two days.
TxDemandeImpression DemandeLivrePolice(DateHeure du, DateHeure au);
// The book the print proposes (this year, else the year of the last entry),
// for the preview of its template; false without an entry.
bool DemandeApercuLivrePolice(TxDemandeImpression& demande);
// True when the request went to the print hook.
bool xImprimerLivrePolice(QWidget* proprietaire);

} // namespace zov
