#pragma once
// The themed control set: the application object, the proxy style, the base
// view, theme refresh and menus, the input box and text field, buttons,
// labels, rules and cards. Lengths are at 96 dpi and scaled with the
// control's own PixelsParPouce at the moment they are used.
#include "core/Types.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

#include <exception>
#include <functional>

class QLineEdit;
class QMenu;
class QTimer;

namespace zov {

// An event with its sender.
using TxSurNotification = std::function<void(QObject*)>;

// ----- Application ------------------------------------------------------

// Receives every exception that leaves an event handler: the exception and
// its French sentence (ClasserEchec). The raw text is not logged yet: the
// handler shows the failure and logs it once, as MontrerException does.
using TxGestionnaireExceptions = std::function<void(const std::exception&, const QString&)>;

class TxApplication : public QApplication {
public:
    TxApplication(int& argc, char** argv);
    bool notify(QObject* receveur, QEvent* evenement) override;

    // An empty handler gives back the default one (a standard message box).
    static void DefinirGestionnaire(TxGestionnaireExceptions gestionnaire);
    static void SignalerException(const std::exception& e);
};

// Qt's scaling off, so that widget pixels are device pixels; called before
// the application object.
void DesactiverMiseAEchelleQt();

// ----- Style ----------------------------------------------------------------

QPalette PaletteTheme();

// Fusion with the theme's palette; draws the menus in the theme.
class TxStyleZov : public QProxyStyle {
public:
    TxStyleZov();
    void polish(QPalette& palette) override;
    using QProxyStyle::polish;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override;
    int pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& taille,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* p,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* p,
                       const QWidget* widget) const override;
};

// The style and palette of the theme for the whole application.
void AppliquerStyle();

// ----- Base view ------------------------------------------------------------

class TxVue : public QWidget {
    Q_OBJECT
public:
    explicit TxVue(QWidget* parent = nullptr);

    const QString& Cle() const { return FCle; }
    void SetCle(const QString& cle)
    {
        FCle = cle;
        CleConnue();
    }
    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& titre) { FTitre = titre; }
    TxSurNotification OnActivite;

    virtual void Activer() {}
    // Shown in its tab or window: Tab as the view reads, then the keyboard
    // in its first field or grid (FocaliserDebut).
    void PrendreFocus();
    virtual bool PeutFermer() { return true; }
    // Every way out of the view asks here: a save of it still waiting for
    // the server asks first (OnSortieEnAttente: 0 goes on to PeutFermer, 1
    // keeps the view, 2 closes it with no other question).
    bool DemanderFermeture();
    std::function<int()> OnSortieEnAttente;
    virtual void Rafraichir() {}
    virtual void MajTheme() {}
    virtual bool TraiterTouche(int& touche, Qt::KeyboardModifiers shift) { return false; }
    virtual QString TitreOnglet() { return FTitre; }
    virtual bool TailleFenetre(int& largeur, int& hauteur)
    {
        largeur = 0;
        hauteur = 0;
        return false;
    }

    int Echelle(int valeur) const;

protected:
    // Where the keyboard goes once Tab is ordered (the base: PremierChamp of
    // the view).
    virtual void FocaliserDebut();
    // The screen key is known: given by SetCle, and again when the view is
    // first shown. What depends on the rights of the key is computed here.
    virtual void CleConnue() {}
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    bool FMontree = false;
    void Surveiller(QObject* objet);
    friend void MajThemeEnfants(QWidget* parent);
    friend void MajThemeFenetres();
    // Hidden at a theme switch: themed when next shown, before its first paint.
    bool FThemeEnAttente = false;
    // Hidden at a theme switch, its palette holds every role as its own, so
    // that the application's new palette stops at it instead of going down
    // its children, none of which can be seen; shown, it takes back the
    // roles it had set (and those set since) and inherits the others.
    void Geler();
    void Degeler();
    bool FGelee = false;
    QPalette FPaletteAvant, FPaletteGelee;
    QString FCle, FTitre;
    const QEvent* FDernierClic = nullptr;
    qint64 FDernierInstant = -1;
};

// The first control under racine, in the tab order, that takes typing: a
// field that is not read-only, a grid, a list; else the first control that
// takes the focus by Tab (a button); nullptr when none. Only controls shown
// under racine count.
QWidget* PremierChamp(QWidget* racine);
// Gives it the keyboard focus; false when there is none.
bool FocaliserPremierChamp(QWidget* racine);
// True when the focus of racine's window lies inside racine (or is racine).
bool FocusDansVue(const QWidget* racine);
// Tab goes through racine's controls in reading order: by rows (their tops
// within a few pixels), left to right, panels read the same way inside; a
// control that takes the focus itself (a field, a grid, a button) counts
// as one and keeps the controls it holds behind it. Off or hidden ones keep
// their place (Tab passes over them): it is called again once a layout
// moves them.
void OrdonnerTabulationParLecture(QWidget* racine);
// The control after (before) w in its window's tab order that is not one of
// w's own takes the focus: Ctrl+Tab out of a grid that keeps Tab for its
// cells, as out of a text editor.
void FocaliserHors(QWidget* w, bool suivant);

// A view class: creates a view with that parent.
using TxClasseVue = std::function<TxVue*(QWidget*)>;

void TeinterEnfants(QWidget* parent);
void MajThemeEnfants(QWidget* parent);
void MajThemeFenetres();

// ----- Menus ----------------------------------------------------------------

// The background of themed menus, kept per palette colour; the proxy style
// draws the items.
class TxMenuTheme {
public:
    void Appliquer(QMenu* menu);
    TColor Couleur() const { return FCouleur; }
    int Generation() const { return FGeneration; }

private:
    TColor FCouleur = clNone;
    int FGeneration = 0; // grows each time the brush is made again
};

TxMenuTheme& MenuTheme();
void AppliquerThemeMenu(QMenu* menu);
// A menu opened by a key (a button pressed by Space or Enter) opens on its
// first entry, which Enter then takes; one opened by the mouse on none.
void OuvrirMenu(QMenu* menu, int x, int y);
// Marks the visible actions that start a new column (property
// "ZovNouvelleColonne"); the count of columns.
int RepartirMenuEnColonnes(QMenu* menu, int maxLignes);
bool DebutColonne(const QAction* action);
int LignesMenuMax(const QWidget* controle = nullptr);
int LignesMenuMax(int hauteurTravail, int dpi);
QString ChiffresEnZeros(const QString& texte);
// The main window that separate windows stay above; nullptr until one exists.
void DefinirFenetrePrincipale(QWidget* fenetre);
void AttacherFenetre(QWidget* fenetre);
QString CodeAffiche(const TxCodeLibelle& element);

// ----- Input box and text field ----------------------------------------

// Line height of a font below a maximum (the maximum otherwise).
int HauteurPolice(const QFont& police, int max);
void RevenirAuDebut(QLineEdit* edit);
// The colour a painted control blends with: its parent's background.
TColor CouleurFondParent(const QWidget* controle, TColor sansParent);

class TZov_ChampBase : public QWidget {
    Q_OBJECT
public:
    explicit TZov_ChampBase(QWidget* parent = nullptr);

    static int HauteurStandard(int ppp);

    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& v);
    const QString& Message() const { return FMessage.Texte(); }
    // The same, and whether a value opens it (a refusal made by Format):
    // how it reads after the field's title (PhraseAvecRaison).
    const TxPhrase& PhraseMessage() const { return FMessage; }
    void SetMessage(const QString& v);
    void SetMessage(const TxPhrase& v);
    const QString& MessageDetail() const { return FMessageDetail; }
    void SetMessageDetail(const QString& v);
    bool Compact() const { return FCompact; }
    void SetCompact(bool v);
    bool EnErreur() const { return FEnErreur; }
    void SetEnErreur(bool v);
    bool Obligatoire() const { return FObligatoire; }
    void SetObligatoire(bool v);
    bool LectureSeule() const { return FLectureSeule; }
    virtual void SetLectureSeule(bool v);
    int Glyphe() const { return FGlyphe; }
    void SetGlyphe(int v);
    bool Signale() const { return FSignale; }
    bool AFocus() const { return FAFocus; }

    TxSurNotification OnChange, OnValider;

    // The line under the box where the message shows is on screen: inside
    // the field, neither clipped by a parent nor covered by a control above.
    bool MessageEnVue() const;

    void Refuser(const QString& message);
    void Refuser(const TxPhrase& message);
    // A refusal whose phrase names the field itself (« Du : date
    // attendue »): a box that says it adds no title in front.
    void RefuserNomme(const TxPhrase& message);
    bool RefusNomme() const { return FRefusNomme; }
    void Signaler(const QString& message);
    // Withdraws a warning of Signaler, the message shown before it back;
    // a refusal or a plain message stays.
    void RetirerSignal();
    void Accepter();

    virtual void MajTheme();
    virtual void Focaliser() {}
    virtual bool EstVide() const { return false; }
    virtual bool SaisieCorrecte();

    QRect RectBoite() const;
    int LargeurInterne() const { return width(); }
    int HauteurInterne() const { return height(); }
    TColor CouleurBoite() const;
    int MargeGauche() const;
    int Ppp() const { return PixelsParPouce(this); }
    int E(int v) const { return Echelle(v, Ppp()); }

protected:
    virtual void PlacerEditeur() {}
    virtual void DessinerInterieur(QPainter& p, const QRect& boite) {}
    virtual void AppliquerLectureSeule() {}
    virtual int HauteurBoite() const;
    virtual int MargeDroite() const;

    void SetAFocus(bool v);
    // An inner editor placed as the text field's: the theme font and
    // colours (the text colour when given), centred in the box between the
    // margins.
    void PlacerLigne(QLineEdit* edit, TColor couleurTexte = clNone);
    void NotifierChange();
    void NotifierValider();
    void PasserAuSuivant();

    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void MajMessageBulle();
    QString FTitre, FMessageDetail;
    TxPhrase FMessage, FMessageAvant;
    bool FSignale = false, FCompact = false, FEnErreur = false, FObligatoire = false, FLectureSeule = false;
    int FGlyphe = 0;
    bool FAFocus = false;
    bool FRefusNomme = false;
};

class TZov_Champ : public TZov_ChampBase {
    Q_OBJECT
public:
    explicit TZov_Champ(QWidget* parent = nullptr);

    void Configurer(const QString& titre, const QString& indication, int glyphe, bool motDePasse);
    QString Texte() const;
    void SetTexte(const QString& v);
    const QString& Indication() const { return FIndication; }
    void SetIndication(const QString& v);
    bool MotDePasse() const { return FMotDePasse; }
    void SetMotDePasse(bool v);
    int LongueurMax() const;
    void SetLongueurMax(int v);
    bool Majuscules() const { return FMajuscules; }
    void SetMajuscules(bool v);
    QLineEdit* Edit() const { return FEdit; }

    void Focaliser() override;
    bool EstVide() const override;

protected:
    void PlacerEditeur() override;
    void AppliquerLectureSeule() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QLineEdit* FEdit = nullptr;
    QString FIndication;
    bool FMotDePasse = false, FMajuscules = false;
};

// ----- Buttons, labels, rules, cards -------------------------------------

enum class TxGenreBouton { gbPrimaire, gbSecondaire, gbDiscret, gbDanger, gbAlerte, gbTeinte };

class TZov_Bouton : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Bouton(QWidget* parent = nullptr);

    TxGenreBouton Genre() const { return FGenre; }
    void SetGenre(TxGenreBouton v);
    const QString& Cle() const { return FCle; }
    void SetCle(const QString& v) { FCle = v; }
    const QString& Libelle() const { return FLibelle; }
    void SetLibelle(const QString& v);
    int Glyphe() const { return FGlyphe; }
    void SetGlyphe(int v);
    bool DrapeauFrance() const { return FDrapeau; }
    void SetDrapeauFrance(bool v);
    bool AvecMenu() const { return FAvecMenu; }
    void SetAvecMenu(bool v);
    // A QDialog result given to a modal parent dialog on click (0: none).
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int v) { FModalResult = v; }
    bool Survol() const { return FSurvol; }
    bool Presse() const { return FPresse; }
    bool AFocus() const { return FAFocus; }

    TxSurNotification OnClick;
    int LargeurSouhaitee() const;
    void Cliquer();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent* e) override;

private:
    TxGenreBouton FGenre = TxGenreBouton::gbSecondaire;
    QString FCle, FLibelle;
    int FGlyphe = 0;
    bool FDrapeau = false, FAvecMenu = false, FSurvol = false, FPresse = false, FAFocus = false;
    int FModalResult = 0;
};

enum class TxRoleTexte { rtCorps, rtFaible, rtTitre, rtGrandTitre, rtSurtitre };

class TZov_Etiquette : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Etiquette(QWidget* parent = nullptr);

    const QString& Texte() const { return FTexte; }
    void SetTexte(const QString& v);
    TxRoleTexte Role() const { return FRole; }
    void SetRole(TxRoleTexte v);
    TColor Couleur() const { return FCouleur; }
    void SetCouleur(TColor v);
    Qt::Alignment Alignement() const { return FAlignement; }
    void SetAlignement(Qt::Alignment v);
    bool Multiligne() const { return FMultiligne; }
    void SetMultiligne(bool v);
    // A red sentence (a refusal): its colour reads on the background of
    // the theme of the moment, computed at each paint (CouleurAlerte).
    bool Alerte() const { return FAlerte; }
    void SetAlerte(bool v);

    TxSurNotification OnClick;
    int LargeurPour(const QString& texte) const;
    void AjusterHauteur();
    QFont PoliceRole() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool event(QEvent* e) override;

private:
    QString FTexte;
    TxRoleTexte FRole = TxRoleTexte::rtCorps;
    TColor FCouleur = clNone;
    Qt::Alignment FAlignement = Qt::AlignLeft;
    bool FMultiligne = false;
    bool FAlerte = false;
};

class TZov_Filet : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Filet(QWidget* parent = nullptr);
    TColor Couleur() const { return FCouleur; }
    void SetCouleur(TColor v);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool v);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    TColor FCouleur = clNone;
    bool FVertical = false;
};

class TZov_Carte : public QWidget {
    Q_OBJECT
public:
    explicit TZov_Carte(QWidget* parent = nullptr);

    const QString& Titre() const { return FTitre; }
    void SetTitre(const QString& v);
    const QString& SousTitre() const { return FSousTitre; }
    void SetSousTitre(const QString& v);
    bool AvecOmbre() const { return FAvecOmbre; }
    void SetAvecOmbre(bool v);
    bool Attente() const { return FAttente; }
    void SetAttente(bool v);
    int Angle() const { return FAngle; }
    bool EnTeteRecouvert() const { return FEnTeteRecouvert; }
    void SetEnTeteRecouvert(bool v);
    int RetraitEnTete() const { return FRetraitEnTete; }
    void SetRetraitEnTete(int v);
    bool SousTitreExterne() const { return FSousTitreExterne; }
    void SetSousTitreExterne(bool v);
    int EnTeteDansContenu() const;
    int LigneTitreDansContenu() const;
    // The font the title is painted in.
    QFont PoliceTitre() const;

    // The rectangle given to the children (the contents margins follow it).
    QRect RectEnfants() const;
    int HauteurEnTete() const;
    void Tourner(); // one tick of the spinner

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool event(QEvent* e) override;

private:
    void Realigner();
    QRect RectSpinner() const;
    int E(int v) const { return Echelle(v, PixelsParPouce(this)); }
    QString FTitre, FSousTitre;
    bool FAvecOmbre = true, FAttente = false, FEnTeteRecouvert = false, FSousTitreExterne = false;
    int FAngle = 90, FRetraitEnTete = 0;
    QTimer* FTimerAttente = nullptr;
};

} // namespace zov
