#pragma once
// The strip a record form in a window of its own shows over the lower line
// of its banner while the server of the program's connection is away, then
// once it is back: that window hides the main one, whose header says it.
#include <QString>
#include <QWidget>

#include <functional>

class QTimer;

namespace zov {

class TZov_Lien;

class TxBandeauConnexion : public QWidget {
    Q_OBJECT
public:
    explicit TxBandeauConnexion(QWidget* parent = nullptr);
    static int HauteurStandard(int ppp);
    // Tall enough for texte on one line across largeur (96 dpi), else on two
    // (a narrow dialog), at ppp.
    static int HauteurPour(const QString& texte, int largeur, int ppp);

    // The server away: the strip stays until it is back, with « Réessayer »,
    // which tries at once and says so.
    void MontrerPerte();
    // Back: said until the next save, at most DureeRetour. Over what only
    // shows (the home, a list) the sentence says what comes back, not to save.
    void MontrerRetour(bool saisie = true);
    // What a save whose answer was lost turned out to be, once the server
    // answered: said until the next save (alerte: it did not land).
    void MontrerIssue(const QString& texte, bool alerte);
    // The same, with a link that acts on it (« Ouvrir » the record that
    // landed); empty lien: none.
    void MontrerIssue(const QString& texte, bool alerte, const QString& lien, std::function<void()> action);
    // A save of the window waits for the server: said over anything else
    // until FinirAttente, the strip then back to what it said before.
    void MontrerAttente(const QString& texte);
    void FinirAttente();
    bool EnAttente() const { return !FTexteAttente.isEmpty(); }
    void Effacer();
    bool Perte() const { return FPerte; }
    // What it says: the wait while there is one.
    const QString& Texte() const { return FTexteAttente.isEmpty() ? FTexte : FTexteAttente; }
    // The link of an outcome (nullptr until the first).
    TZov_Lien* LienAction() const { return FLienAction; }

    // The account changed in the database since the login (a save was
    // refused): said until the session ends, under any other notice of the
    // strip, with « Se reconnecter », which calls OnReconnecter.
    void MontrerCompteModifie();
    void OublierCompteModifie();
    bool CompteModifie() const { return FCompteModifie; }
    static QString TexteCompteModifie();
    TZov_Lien* LienReconnecter() const { return FLienReconnecter; }
    std::function<void()> OnReconnecter;

    static constexpr int DureeRetour = 30000;

    // After it showed or hid itself: its owner places it.
    std::function<void()> OnVisibilite;

    static QString TextePerte();
    static QString TexteRetour();
    static QString TexteRetourLecture();
    // « Réessayer » (nullptr until the first loss) and its retry, which the
    // tests call.
    TZov_Lien* LienReessayer() const { return FLienReessayer; }
    void Reessayer();
    // How long « nouvel essai… » is said before the loss comes back with
    // the time of the try.
    static constexpr int DureeEssai = 3000;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Poser(const QString& texte, bool perte);
    void PlacerLien();
    void Apparaitre();
    void Disparaitre();
    TZov_Lien* FLienReessayer = nullptr;
    TZov_Lien* FLienAction = nullptr;
    std::function<void()> FAction;
    QString FTexteAttente;
    QTimer* FMinuterieEssai = nullptr;
    QString FTexte;
    bool FPerte = false;
    bool FAlerte = false;
    bool FCompteModifie = false;
    TZov_Lien* FLienReconnecter = nullptr;
    QTimer* FMinuterie = nullptr;
};

} // namespace zov
