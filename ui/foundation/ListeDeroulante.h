#pragma once
// The code-and-label choice field of every screen. Three modes, by the
// events the screen assigns:
// - list (OnRechercher empty): the items drop down in a pick list under the
//   box, and typing filters them;
// - search (OnRechercher alone): the box is read-only; the drop button, the
//   keyboard or a click call OnRechercher, where the screen runs its own
//   search and sets the value;
// - proposal (OnRechercher and OnProposer): typing asks OnProposer for
//   proposals shown in the list; a chosen one goes to OnProposition once
//   the key or click that chose it is handled.
// Writing Valeur, IndexElement, Definir, Vider or ChoisirDonnee fires
// nothing; ChoisirCode fires as a user's choice does.
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Popups.h"

#include <QVector>

#include <functional>

class QLineEdit;

namespace zov {

// The proposals for a typed text.
using TxEvtProposerListe = std::function<QVector<TxCodeLibelle>(QObject* emetteur, const QString& texte)>;
// A chosen proposal.
using TxEvtPropositionListe = std::function<void(QObject* emetteur, const TxCodeLibelle& element)>;
// A key before the field acts on it; setting it to 0 swallows it.
using TxSurTouche = std::function<void(QObject* emetteur, int& touche, Qt::KeyboardModifiers shift)>;

// Letters A to Z compared without regard to case, other characters exactly.
bool MemeTexte(const QString& a, const QString& b);

class TZov_ListeDeroulante : public TZov_ChampBase {
    Q_OBJECT
public:
    explicit TZov_ListeDeroulante(QWidget* parent = nullptr);
    ~TZov_ListeDeroulante() override;

    // ----- Items (none fires an event)
    void Vider();
    void Ajouter(const QString& code, const QString& libelle, int32_t donnee = 0);
    void AjouterSeparateur(const QString& titre);
    // Keeps the value chosen when the new items still hold its code.
    void Definir(const QVector<TxCodeLibelle>& elements);
    int NbElements() const { return int(FElements.size()); }
    // A copy; out of range: an empty item.
    TxCodeLibelle Element(int index) const;
    int IndexDuCode(const QString& code) const;
    // The item whose code, label, displayed code or box text is the text.
    int IndexDuTexte(const QString& texte) const;
    // The box text of an item; empty out of range.
    QString TexteElement(int index) const;
    // The width, at 96 dpi, at which the box shows the text whole; with
    // tous, the widest of its items' texts.
    int LargeurPour(const QString& texte) const;
    int LargeurPourTous() const;

    // ----- Value
    // The chosen item's code; without a choice the free text of a
    // Modifiable field, else empty.
    QString Valeur() const;
    void SetValeur(const QString& valeur);
    bool ChoisirCode(const QString& code);
    QString Libelle() const;
    int32_t DonneeCourante() const;
    // 0 clears the choice and answers true; a datum no item has clears it
    // and answers false.
    bool ChoisirDonnee(int32_t donnee);
    int IndexElement() const { return FIndex; }
    void SetIndexElement(int valeur);
    // The typed text while no item is chosen, else Valeur.
    QString TexteRecherche() const;
    const QString& TexteLibre() const { return FTexteLibre; }

    // ----- Settings
    bool Modifiable() const { return FModifiable; }
    void SetModifiable(bool v);
    bool AvecVide() const { return FAvecVide; }
    void SetAvecVide(bool v) { FAvecVide = v; }
    bool AvecCode() const { return FAvecCode; }
    void SetAvecCode(bool v);
    bool SaisieParCode() const { return FSaisieParCode; }
    void SetSaisieParCode(bool v);
    const QString& Indication() const { return FIndication; }
    void SetIndication(const QString& v);
    // What the drop-down says while the list has no item: the screen where
    // its first one is made.
    const QString& TexteVide() const { return FTexteVide; }
    void SetTexteVide(const QString& v) { FTexteVide = v; }
    // No item but separators.
    bool SansElement() const;
    void SetOnProposer(TxEvtProposerListe evenement);
    void SetOnRechercher(TxSurNotification evenement);
    void SetOnGerer(TxSurNotification evenement);
    bool AOnGerer() const { return bool(FOnGerer); }

    TxSurNotification OnSelection;
    TxSurTouche OnToucheAvant;
    TxEvtPropositionListe OnProposition;

    // ----- List
    void Derouler();
    void Enrouler();
    bool EstDeroule() const;
    int ElementPointe() const;
    // Proposal mode.
    bool Tapable() const { return FOnProposer && FOnRechercher; }
    const QVector<TxCodeLibelle>& Propositions() const { return FPropositions; }
    QLineEdit* Edit() const { return FEdit; }
    TxPopupListe* Liste() const { return FPopup; }
    QRect RectBouton() const;
    QRect RectGerer() const;

    void Focaliser() override;
    bool EstVide() const override;
    bool SaisieCorrecte() override;

protected:
    void PlacerEditeur() override;
    void AppliquerLectureSeule() override;
    int MargeDroite() const override;
    void DessinerInterieur(QPainter& p, const QRect& boite) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    bool ModeRecherche() const { return FOnRechercher && !FOnProposer; }
    void Afficher();
    // The box's text: the chosen item, elided out of the focus when too wide.
    QString TexteMontre() const;
    // LargeurPour of a text that advance pixels wide.
    int LargeurPourAvance(int avance) const;
    void MontrerTexteComplet();
    void CacherCurseur();
    void MajCurseur();
    void EditChange();
    void EditEntree();
    void EditSortie();
    // False when the key goes on to the editor.
    bool EditToucheBas(QKeyEvent* e);
    bool FiltreEditeur(QEvent* e);
    void Basculer();
    void ActualiserPropositions();
    void FermerPropositions();
    int PropositionCourante() const;
    void ChoisirProposition();
    // Enter or Tab takes a proposal only when the person named it: pointed
    // in the list, or typed (the only proposal, or its exact code).
    bool PropositionNommee();
    void PoserProposition();
    void TraiterProposition();
    void PopupFermee();
    void EffacerChoix();

    QLineEdit* FEdit = nullptr;
    QVector<TxCodeLibelle> FElements;
    int FIndex = -1, FIndexAvant = -1;
    QString FTexteLibre;
    bool FModifiable = false, FAvecVide = true, FAvecCode = true, FSaisieParCode = false;
    QString FIndication;
    QString FTexteVide;
    TxPopupListe* FPopup = nullptr;
    bool FSurvolBouton = false, FSurvolGestion = false;
    bool FEnMaj = false;
    TxSurNotification FOnRechercher, FOnGerer;
    bool FClicEdit = false, FClicCadre = false;
    TxEvtProposerListe FOnProposer;
    QVector<TxCodeLibelle> FPropositions;
    bool FEnPropositions = false;
    TxCodeLibelle FPropositionChoisie;
    bool FPropositionAttend = false;
};

} // namespace zov
