#pragma once
// "ADMIN.ARCHIVAGE": read-only archives of the open dossier made by the
// server, archives removed from the installation, and the purge of old
// documents and records after an archive. The key is also the right of the
// three writing actions (archive: dCreer; removal and purge: dSupprimer).
//
// While a button's work runs the view cannot be closed (PeutFermer). An
// empty date is refused like an unreadable one.
#include "core/Types.h"
#include "maintenance/EcransAdministration.h"
#include "maintenance/Purge.h"
#include "ui/foundation/Controles.h"

#include <QVector>

namespace zov {

class TZov_Tableau;
class TZov_Date;
class TZov_Case;
class TZov_Memo;
class TZov_Barre;

class TxVueArchivage : public TxVue {
    Q_OBJECT
public:
    explicit TxVueArchivage(QWidget* parent = nullptr);

    void Activer() override;
    bool PeutFermer() override { return !FOccupe; }

    TZov_Tableau* Table() const { return FTab; }
    TZov_Date* DateLimite() const { return FDtLimite; }
    TZov_Case* CaseTransferes() const { return FCaseTransferes; }
    const QVector<TZov_Case*>& Cases() const { return FCases; }
    TZov_Bouton* BoutonArchiver() const { return FBtArchiver; }
    TZov_Bouton* BoutonRetirer() const { return FBtRetirer; }
    TZov_Bouton* BoutonCompter() const { return FBtCompter; }
    TZov_Bouton* BoutonPurger() const { return FBtPurger; }
    const QVector<TxDossier>& Archives() const { return FArchives; }
    QStringList LignesJournal() const;
    TZov_Memo* Journal() const { return FJournal; }
    QString Cellule(int ligne, int colonne) const;

    bool LireFormulaire(TxParamsPurge& p);
    void CocherTout(bool oui);
    void ClicArchiver();
    void ClicRetirer();
    void ClicActualiser();
    void ClicCompter();
    void ClicPurger();

    // The plan that scrolls under its thin bar when the screen is lower
    // than what it carries (the « Purger » row stays reachable).
    QWidget* Plan() const { return FPlan; }
    TZov_Barre* BarreV() const { return FBarreV; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Construire();
    // What an archive is, with the engine that makes it for this dossier.
    static QString TexteIntroduction();
    void Placer();
    int HauteurContenu();
    int PlacerPlan(int largeur, int hauteur);
    void Recharger();
    void Noter(const QString& texte);
    void Ajouter(const QString& ligne);
    void Occuper(bool oui);
    void MajRetirer();
    std::function<void(const QString&)> Relais();

    TZov_Etiquette* FEtiIntro = nullptr;
    TZov_Etiquette* FEtiArchives = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtArchiver = nullptr;
    TZov_Bouton* FBtRetirer = nullptr;
    TZov_Bouton* FBtActualiser = nullptr;
    TZov_Etiquette* FEtiPurge = nullptr;
    TZov_Etiquette* FEtiPurgeTexte = nullptr;
    TZov_Date* FDtLimite = nullptr;
    TZov_Case* FCaseTransferes = nullptr;
    QVector<TZov_Etiquette*> FTitres;
    QVector<TZov_Case*> FCases;
    TZov_Bouton* FBtTout = nullptr;
    TZov_Bouton* FBtRien = nullptr;
    TZov_Bouton* FBtCompter = nullptr;
    TZov_Bouton* FBtPurger = nullptr;
    TZov_Memo* FJournal = nullptr;
    QWidget* FPlan = nullptr;
    TZov_Barre* FBarreV = nullptr;
    QVector<TxDossier> FArchives;
    bool FPrepare = false;
    bool FOccupe = false;
};

} // namespace zov
