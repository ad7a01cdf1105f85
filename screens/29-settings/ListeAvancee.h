#pragma once
// The advanced list: a SELECT of the user's own shown as a list, with all
// that lists offer afterwards (sorts, filters, groups, totals, layouts,
// print, export). The text is checked first, described in a read-only
// transaction, and every read of it runs read-only too; table and column
// names are proposed while it is written. Nothing is stored or deleted.
// Every read of the text (its keys, each page of its values, a sort or a
// filter read again) runs off the main thread, under a time limit and a
// button that stops the statement: a query that runs for ever freezes
// nothing, and a page still coming shows so.
#include "data/lists/Source.h"
#include "ui/forms/Completion.h"
#include "ui/lists/Fichier.h"

#include <QElapsedTimer>
#include <QVector>

#include <memory>

class QPlainTextEdit;
class QTimer;

namespace zov {

class TZov_ListeDeroulante;

class TxVueListeAvancee : public TxVueFichier {
    Q_OBJECT
public:
    explicit TxVueListeAvancee(QWidget* parent = nullptr);
    ~TxVueListeAvancee() override;

    void Activer() override;
    // Data changed elsewhere: the query runs again off the main thread.
    void Rafraichir() override;
    bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) override;

    void Executer();
    void OuvrirTables(const QString& prefixe);
    void OuvrirChamps(const QString& table);
    void AccepterChoix();

    QPlainTextEdit* Editeur() const { return FMemo; }
    TZov_ListeDeroulante* ListeCle() const { return FLsCle; }
    TZov_Bouton* BtExecuter() const { return FBtExecuter; }
    // Shown while the query is read (keys or a page); stops the statement.
    TZov_Bouton* BtArreter() const { return FBtArreter; }
    bool LectureEnCours() const { return FEnCours || FVeilleLit; }
    void Arreter();
    // The look of a reading in progress: « Arrêter » in place of « Exécuter »,
    // and what is read (the keys' text when empty).
    void MontrerLecture(bool enCours, const QString& texte = QString());
    TZov_Etiquette* Etat() const { return FEtiEtat; }
    TZov_Etiquette* Aide() const { return FEtiAide; }
    TxListeCompletion* Completion() const { return FCompletion.get(); }
    bool EtatEnErreur() const { return FEtatErreur; }
    const QString& SqlCourant() const { return FSql; }
    const QString& CleCourante() const { return FCle; }

protected:
    QString SqlListe() override;
    QString ChampCle() override;
    QString CleFiche() override { return {}; }
    void DefinirColonnes() override;
    void DispositionStandard() override;
    bool RechargerAChaqueActivation() override { return false; }
    bool AvecFiche() override { return false; }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool Feminin() override { return true; }
    bool ConfirmerSuppression(int) override { return true; }
    bool SupprimerCle(const QString& cle) override;
    int HauteurEntete() override { return 162; }
    void PlacerEntete(const QRect& rect) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void AfficherEtat(const QString& texte, bool erreur);
    void RemplirColonnesCles(const QVector<TxColonneDecrite>& colonnes);
    void OuvrirSousCurseur(const QVector<TxChoix>& choix, const QString& prefixe);
    bool ToucheEditeur(QKeyEvent* e);
    enum class TxFinLecture { flFinie, flArretee, flDelai };
    TxFinLecture LireClesSurveillees(int delaiSecondes);
    void OublierRequete();
    // The reads the grid starts (pages, a sort, a filter), watched on a
    // timer: « Arrêter » and the time limit stop them as they stop the keys.
    void Veiller();
    void FinirVeille();
    void SignalerDelai(int delai);

    QPlainTextEdit* FMemo = nullptr;
    TZov_ListeDeroulante* FLsCle = nullptr;
    TZov_Bouton* FBtExecuter = nullptr;
    TZov_Bouton* FBtArreter = nullptr;
    TZov_Etiquette* FEtiEtat = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    std::unique_ptr<TxListeCompletion> FCompletion;
    QString FSql;
    QString FCle;
    QVector<TxColonneDecrite> FDecrites;
    bool FEtatErreur = false;
    // The key column is the user's choice, not one the list proposed: a
    // proposed one is proposed again when the query changes.
    bool FCleChoisie = false;
    bool FEnCours = false;
    bool FArret = false;
    QTimer* FVeille = nullptr;
    bool FVeilleLit = false;
    int FNumeroVeille = -1;
    int FDelaiVeille = 30;
    QElapsedTimer FChronoVeille;
    QString FEtatAvant;
    bool FErreurAvant = false;
};

// The longest a query of the advanced list may read its keys, in seconds:
// [ListeAvancee] DelaiSecondes of the settings, 30 by default.
int DelaiListeAvancee();

} // namespace zov
