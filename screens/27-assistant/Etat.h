#pragma once
// The one assistant of the process, shown by every assistant panel: the
// bubbles of the conversation, the waiting line, the links and searches of
// the last answer and the month's count. Every call of the messages API
// runs on a worker thread; its answer comes back through the main thread's
// queue and is dropped when a stop or a new conversation came meanwhile.
#include "assistant/Conversation.h"
#include "assistant/OutilsConsultation.h"
#include "assistant/Transport.h"
#include "core/LitteralSql.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <memory>

namespace zov {

class TxPanneauAssistant;

struct TxBulle {
    bool DeLUtilisateur = false;
    QString Texte;
    QString Note;
    bool Erreur = false;
};

// The cancellation token a worker holds: alive until the state goes, its
// generation raised by every stop and new conversation.
class TxJetonAssistant {
public:
    bool Vivant() const { return FVivant; }
    int Generation() const { return FGeneration; }

private:
    friend class TxAssistantEtat;
    bool FVivant = true;
    int FGeneration = 0;
};

class TxAssistantEtat {
public:
    TxAssistantEtat();
    ~TxAssistantEtat();
    TxAssistantEtat(const TxAssistantEtat&) = delete;
    TxAssistantEtat& operator=(const TxAssistantEtat&) = delete;

    void Abonner(TxPanneauAssistant* panneau);
    void Desabonner(TxPanneauAssistant* panneau);
    bool EnCours() const;
    QVector<TxBulle> Bulles() const { return FBulles; }
    const QString& Attente() const { return FAttente; }
    const QVector<TxLienAssistant>& Liens() const { return FLiens; }
    const QVector<TxRecherche>& Recherches() const { return FRecherches; }
    int Compteur() const { return FCompteur; }

    void AssurerDossier();
    void Nouvelle();
    void Envoyer(const QString& question);
    void Creer(const QString& question, const QString& genre);
    void Arreter();
    // The query of search index run again (through the guarded read), at
    // most max rows; empty outputs for an index out of range.
    QVector<QVariantList> LignesRecherche(int index, int max, QStringList& noms, QVector<TxTypeColonne>& types);

    // The generation the next answer must carry (tests).
    int Generation() const { return FJeton->FGeneration; }

private:
    void Notifier();
    void RelireCompteur();
    void AjouterNote(const QString& texte, bool erreur);
    bool AccordValide();
    // The checks before a first question: tables, service, views; false
    // with its error note.
    bool Preparer(TxConfigAssistant& config, QStringList& vues);
    QString Contexte() const;
    void Lancer();
    void Recevoir(const TxReponseHttp& reponse);
    void Conclure();
    void Journaliser();
    void RevenirConsultation();
    // Hands the finished creation's proposal to the screens, then the
    // consultation goes on.
    void AppliquerProposition();

    std::unique_ptr<TxConversation> FConversation;
    TxTransport FTransport;
    std::unique_ptr<TxConversation> FConsultation;
    TxTransport FTransportConsultation;
    QString FCleDossier;
    QVector<TxBulle> FBulles;
    QString FAttente;
    QVector<TxLienAssistant> FLiens;
    QVector<TxRecherche> FRecherches;
    QStringList FVuesRecherches;
    QVector<TxPanneauAssistant*> FAbonnes;
    std::shared_ptr<TxJetonAssistant> FJeton;
    int FCompteur = -1;
};

// The instance, made on first use.
TxAssistantEtat& AssistantEtat();
// Whether it was made (a panel going after it asks).
bool AssistantEtatExiste();
// A session is open and its user may see "OUTILS.ASSISTANT".
bool AssistantAutorise();
// The faint line under an answer: its searches and its seconds.
QString xNoteDuree(int dureeMs, int nbRecherches);

} // namespace zov
