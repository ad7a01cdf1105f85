#pragma once
// The assistant's question panel: the month's count and a few links, the
// chat control, the record links under the last answer, the question field
// and its send button. It shows the one assistant state, to which it
// subscribes. The view "OUTILS.ASSISTANT" puts it in a card; the home
// screen hosts it compact. It also carries the API key dialog, the entries
// to the consent and switch-off dialogs and the export of a search result.
#include "screens/27-assistant/Installation.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"

#include <QVector>

class QMenu;

namespace zov {

class TZov_Conversation;
class TZov_Lien;
class TZov_Memo;
class TZov_Carte;

class TxPanneauAssistant : public TxPanneauAssistantHote {
    Q_OBJECT
public:
    explicit TxPanneauAssistant(QWidget* parent = nullptr);
    ~TxPanneauAssistant() override;

    void SetCompact(bool compact) override;
    bool Compact() const { return FCompact; }
    void Activer() override;
    void Rafraichir();
    void MajTheme() override;
    void Focaliser();

    TZov_Conversation* Conversation() const { return FConv; }
    TZov_Etiquette* Compteur() const { return FCompteur; }
    TZov_Lien* LienNouvelle() const { return FNouvelle; }
    TZov_Lien* LienAgrandir() const { return FAgrandir; }
    TZov_Lien* LienCle() const { return FCle; }
    TZov_Lien* LienCouper() const { return FCouper; }
    TZov_Memo* Saisie() const { return FSaisie; }
    TZov_Etiquette* EtiEnvoi() const { return FEtiEnvoi; }
    TZov_Bouton* Bouton() const { return FBouton; }
    TZov_Bouton* BoutonCreer() const { return FCreer; }
    TZov_Carte* CarteProposition() const { return FCarte; }
    TZov_Etiquette* CarteTexte() const { return FCarteTexte; }
    TZov_Bouton* CarteCreer() const { return FBtCreer; }
    TZov_Bouton* CarteRepondre() const { return FBtRepondre; }
    const QString& QuestionEnAttente() const { return FQuestionEnAttente; }
    const QString& GenreEnAttente() const { return FGenreEnAttente; }
    QWidget* ZoneLiens() const { return FZoneLiens; }
    const QVector<TZov_Lien*>& Liens() const { return FLiens; }
    bool Actif() const { return FActif; }

    void BoutonClic();
    void EnvoyerSaisie();
    void CreerSaisie();
    void OuvrirLien(int index);
    void ChoisirRecherche();
    void ReglerCle();
    void ExporterRecherche(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Disposer();
    void MajLiens();
    void MontrerCarte(const QString& question, const QString& genre);
    void CacherCarte();
    int E(int v) const;

    bool FCompact = false;
    TZov_Conversation* FConv = nullptr;
    TZov_Etiquette* FCompteur = nullptr;
    TZov_Lien* FNouvelle = nullptr;
    TZov_Lien* FAgrandir = nullptr;
    TZov_Lien* FCle = nullptr;
    TZov_Lien* FCouper = nullptr;
    bool FActif = false;
    QWidget* FZoneLiens = nullptr;
    QVector<TZov_Lien*> FLiens;
    TZov_Memo* FSaisie = nullptr;
    TZov_Etiquette* FEtiEnvoi = nullptr;
    QMenu* FMenuExport = nullptr;
    TZov_Bouton* FBouton = nullptr;
    TZov_Bouton* FCreer = nullptr;
    TZov_Carte* FCarte = nullptr;
    TZov_Etiquette* FCarteTexte = nullptr;
    TZov_Bouton* FBtCreer = nullptr;
    TZov_Bouton* FBtRepondre = nullptr;
    QString FQuestionEnAttente;
    QString FGenreEnAttente;
    int FNbBulles = -1;
    bool FEtaitEnCours = false;
};

class TxVueAssistant : public TxVue {
    Q_OBJECT
public:
    explicit TxVueAssistant(QWidget* parent = nullptr);
    void Activer() override;
    void Rafraichir() override;
    void MajTheme() override;
    TxPanneauAssistant* Panneau() const { return FPanneau; }
    TZov_Carte* Carte() const { return FCarte; }

private:
    TZov_Carte* FCarte = nullptr;
    TxPanneauAssistant* FPanneau = nullptr;
};

// The form key and rights key a link opens; false for a kind that opens
// nothing. The document type is read for "PIECE".
bool CleLienAssistant(const QString& genre, qint64 id, QString& cleVue, QString& cleDroit);

} // namespace zov
