/*
 * Keeps the assistant's single shared state and moves a question through it. A question or a
 * creation adds its bubble, then the request goes out on a detached thread; the reply returns on
 * the main thread and either starts another round or closes the exchange, which fills the answer,
 * links and searches and writes the journal. A creation runs in a conversation of its own while
 * the consultation waits aside. Subscribed panels are told to reread the state after each change,
 * and a generation number separates the current reply from late ones.
 */
#include "screens/27-assistant/Etat.h"
#include "core/Types.h"
#include "ui/foundation/MessagesErreur.h"

#include "assistant/Accords.h"
#include "assistant/ConfigAssistant.h"
#include "assistant/JournalAssistant.h"
#include "assistant/VuesIa.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "screens/27-assistant/Panneau.h"
#include "screens/27-assistant/Propositions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>

#include <cmath>
#include <thread>

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// A function-local static lets AssistantEtatExiste test for the instance without making it.
std::unique_ptr<TxAssistantEtat>& Instance()
{
    static std::unique_ptr<TxAssistantEtat> etat;
    return etat;
}

// The open session is tested first, so the user is not read without one.
bool Administrateur() { return Session().EstOuverte() && Session().Utilisateur().EstAdmin; }

} // namespace

TxAssistantEtat& AssistantEtat()
{
    if (!Instance())
        Instance() = std::make_unique<TxAssistantEtat>();
    return *Instance();
}

bool AssistantEtatExiste() { return bool(Instance()); }

bool AssistantAutorise() { return Session().EstOuverte() && Session().A(QStringLiteral("OUTILS.ASSISTANT"), dVoir); }

// The result is at least one second. With the default rounding mode, 400 ms rounds to 0 and is
// raised to 1, 2500 ms gives 2 and 3500 ms gives 4. Without a search only the seconds are
// returned; with two searches and 3500 ms the note reads "2 recherches · 4 s".
QString xNoteDuree(int dureeMs, int nbRecherches)
{
    // Halves go to the even second.
    const int s = std::max(1, int(std::nearbyint(dureeMs / 1000.0)));
    const QString secondes = Format(Traduire(QStringLiteral("%d s")), {s});
    if (nbRecherches <= 0)
        return secondes;
    return Format(QStringLiteral("%d %s · %s"),
                  {nbRecherches, TraduirePluriel(QStringLiteral("recherche"), QStringLiteral("recherches"), nbRecherches),
                   secondes});
}

// The token is shared with the workers, so it outlives this object while one of them still holds
// it.
TxAssistantEtat::TxAssistantEtat() : FJeton(std::make_shared<TxJetonAssistant>()) {}

TxAssistantEtat::~TxAssistantEtat()
{
    // A worker still waiting on the wire drops its answer.
    FJeton->FVivant = false;
}

void TxAssistantEtat::Abonner(TxPanneauAssistant* panneau)
{
    if (!FAbonnes.contains(panneau))
        FAbonnes << panneau;
}

void TxAssistantEtat::Desabonner(TxPanneauAssistant* panneau) { FAbonnes.removeAll(panneau); }

bool TxAssistantEtat::EnCours() const { return FConversation && FConversation->FEnCours; }

// A refresh may add or remove subscribers, so the loop walks a copy and checks the live list
// before each call. A panel that left during the loop is skipped instead of being called through a
// dangling pointer.
void TxAssistantEtat::Notifier()
{
    const QVector<TxPanneauAssistant*> copie = FAbonnes;
    for (TxPanneauAssistant* p : copie)
        if (FAbonnes.contains(p))
            p->Rafraichir();
}

// A count of -1 means unknown, either because the tables are absent or because the read failed.
// The panel then shows no count, and AssurerDossier tries again on its next call.
void TxAssistantEtat::RelireCompteur()
{
    try {
        FCompteur = TablesAssistantPresentes() ? QuestionsDuMois() : -1;
    } catch (const std::exception&) {
        FCompteur = -1;
    }
}

void TxAssistantEtat::AjouterNote(const QString& texte, bool erreur)
{
    TxBulle b;
    b.Texte = texte;
    b.Erreur = erreur;
    FBulles << b;
}

// The key joins the database and the user id, so changing either one starts a new conversation:
// the same database under user 3, then user 5, gives "…|3", then "…|5", and the bubbles are
// cleared. With the connection closed the key is empty.
void TxAssistantEtat::AssurerDossier()
{
    QString cle;
    TxConnexion& c = Connexion();
    if (c.EstOuverte())
        cle = c.Params().ChaineBase() + QStringLiteral("|") + QString::number(Session().Utilisateur().Id);
    if (cle != FCleDossier) {
        FCleDossier = cle;
        Nouvelle();
    } else if (FCompteur < 0) {
        RelireCompteur();
    }
}

void TxAssistantEtat::Nouvelle()
{
    // Raising the generation comes with the reset because a worker may still be waiting: its reply
    // belongs to the conversation being thrown away and must not reach the next one.
    ++FJeton->FGeneration;
    FConversation.reset();
    FConsultation.reset();
    FTransport.reset();
    FTransportConsultation.reset();
    FBulles.clear();
    FAttente.clear();
    FLiens.clear();
    FRecherches.clear();
    FVuesRecherches.clear();
    RelireCompteur();
    Notifier();
}

// Only state 3 lets a question through. A read that throws counts as 0, so a failure refuses, and
// the refusal is left as an error bubble.
bool TxAssistantEtat::AccordValide()
{
    int etat = 0;
    try {
        etat = EtatAccordAssistant();
    } catch (const std::exception&) {
        etat = 0;
    }
    if (etat == 3)
        return true;
    AjouterNote(xTexteCoupure(etat, Administrateur()), true);
    Notifier();
    return false;
}

// The checks stop at the first one that fails, with one note for it. Callers may use config and
// vues only after true.
bool TxAssistantEtat::Preparer(TxConfigAssistant& config, QStringList& vues)
{
    if (!TablesAssistantPresentes()) {
        AjouterNote(Traduire(QStringLiteral("Ce dossier n'a pas encore l'assistant : sa mise à niveau est à faire "
                                            "(Paramètres ▸ Maintenance de la base).")),
                    true);
        Notifier();
        return false;
    }
    config = TxConfigAssistant::Lire();
    if (!config.EstPrete()) {
        AjouterNote(Traduire(QStringLiteral("L'assistant n'est pas relié au service sur ce poste : un administrateur colle "
                                            "une clé de l'API par le lien « Clé de l'API… » en haut du panneau.")),
                    true);
        Notifier();
        return false;
    }
    vues = VuesPermises();
    if (vues.isEmpty()) {
        AjouterNote(Traduire(QStringLiteral("Aucune des données que lit l'assistant ne vous est ouverte : voyez vos droits "
                                            "avec l'administrateur.")),
                    true);
        Notifier();
        return false;
    }
    return true;
}

QString TxAssistantEtat::Contexte() const
{
    const TxSession& s = Session();
    return xContexteAssistant(QDateTime::currentDateTime(), s.Societe().Code + QStringLiteral(" - ") + s.Societe().RaisonSociale,
                              s.Utilisateur().Nom, TxLangue::NomLangue(), Administrateur());
}

void TxAssistantEtat::Envoyer(const QString& question)
{
    const QString q = Rogner(question);
    if (q.isEmpty() || EnCours())
        return;
    // This comes before the bubble is added, since a change of database or user clears the bubbles
    // and the conversation.
    AssurerDossier();
    if (!AccordValide())
        return;
    TxBulle b;
    b.DeLUtilisateur = true;
    b.Texte = q;
    FBulles << b;
    FLiens.clear();
    FRecherches.clear();
    // Follow-up questions reuse the conversation, so the configuration and the permitted views are
    // read for its first question only. A new key therefore needs Nouvelle before it is used.
    if (!FConversation) {
        TxConfigAssistant config;
        QStringList vues;
        if (!Preparer(config, vues))
            return;
        FConversation = std::make_unique<TxConversation>(config, vues, xPromptConsultation(DecrireVues(vues)), Contexte());
        FTransport = xTransportHttp(config);
    }
    FConversation->Demander(q);
    FAttente = Traduire(QStringLiteral("Je réfléchis…"));
    Lancer();
    Notifier();
}

void TxAssistantEtat::Creer(const QString& question, const QString& genre)
{
    const QString q = Rogner(question);
    if (q.isEmpty() || EnCours())
        return;
    AssurerDossier();
    if (!AccordValide())
        return;
    TxConfigAssistant config;
    QStringList vues;
    if (!Preparer(config, vues))
        return;
    TxBulle b;
    b.DeLUtilisateur = true;
    b.Texte = q;
    FBulles << b;
    FLiens.clear();
    FRecherches.clear();
    // The consultation and its transport move together, before both members are overwritten. If
    // there was none, a null pointer is kept, and the next Envoyer after the creation builds a
    // fresh one.
    FConsultation = std::move(FConversation);
    FTransportConsultation = std::move(FTransport);
    FConversation = std::make_unique<TxConversation>(config, vues, xPromptCreation(DecrireVues(vues), genre), Contexte());
    // Conclure and RevenirConsultation recognise a creation by this mode.
    FConversation->FMode = QStringLiteral("creer");
    FTransport = xTransportHttp(config);
    FConversation->Demander(q);
    FAttente = genre.compare(QLatin1String("TRANSFERT"), Qt::CaseInsensitive) == 0
                   ? Traduire(QStringLiteral("Je prépare le transfert…"))
                   : Traduire(QStringLiteral("Je prépare le document…"));
    Lancer();
    Notifier();
}

// The request body is built here, on the main thread, and the thread captures local copies rather
// than this. Nothing joins the thread, so stopping a question does not interrupt the network call;
// only its reply is ignored.
void TxAssistantEtat::Lancer()
{
    const QString corps = FConversation->Requete();
    const TxTransport transport = FTransport;
    const std::shared_ptr<TxJetonAssistant> jeton = FJeton;
    const int generation = FJeton->FGeneration;
    QObject* contexte = QCoreApplication::instance();
    // The worker holds only its copies; the state is read back on the main thread.
    std::thread([corps, transport, jeton, generation, contexte] {
        const TxReponseHttp r = (*transport)(corps);
        QMetaObject::invokeMethod(
            contexte,
            [r, jeton, generation] {
                // The token's plain fields are read here, in the queued call on the main thread,
                // so they need no lock. A request sent at generation 4 and stopped meanwhile finds
                // 5 and is dropped. The last test keeps AssistantEtat from making a new instance
                // just to receive a reply.
                if (jeton->Vivant() && jeton->Generation() == generation && AssistantEtatExiste())
                    AssistantEtat().Recevoir(r);
            },
            Qt::QueuedConnection);
    }).detach();
}

// One question can take several rounds: while Traiter returns true, the next request is sent and
// the waiting line changes; false ends the exchange through Conclure.
void TxAssistantEtat::Recevoir(const TxReponseHttp& reponse)
{
    if (!EnCours())
        return;
    bool suite = false;
    try {
        suite = FConversation->Traiter(reponse);
    } catch (const std::exception& e) {
        FConversation->Abandonner();
        FAttente.clear();
        AjouterNote(PhraseAvecRaison(Traduire(QStringLiteral("L'assistant s'est arrêté")), TexteException(e)), true);
        Notifier();
        return;
    }
    if (!suite) {
        Conclure();
        return;
    }
    const QVector<TxRecherche> r = FConversation->Recherches();
    FAttente = r.isEmpty() ? Traduire(QStringLiteral("Je réfléchis…"))
                           : Format(Traduire(QStringLiteral("Je cherche : %s…")), {r.last().Objet});
    // Tested after the search line is set, because the shortened retry message replaces it.
    if (FConversation->FEffortReduit)
        FAttente = Traduire(QStringLiteral("La réponse était trop longue : je reprends en plus court…"));
    Lancer();
    Notifier();
}

// An outcome other than the four tested adds no bubble, but the exchange is still journalled.
void TxAssistantEtat::Conclure()
{
    FAttente.clear();
    const TxEchangeAssistant e = FConversation->Echange();
    const QString issue = FConversation->FIssue;
    if (issue == QLatin1String("REPONDU") || issue == QLatin1String("COUPE")) {
        TxBulle b;
        b.Texte = FConversation->FTexte;
        if (issue == QLatin1String("COUPE"))
            b.Texte += Crlf + Crlf + Traduire(QStringLiteral("(La réponse a été coupée : elle était trop longue.)"));
        FRecherches = FConversation->Recherches();
        b.Note = xNoteDuree(e.DureeMs, int(FRecherches.size()));
        FBulles << b;
        FLiens = FConversation->Liens();
        // The views are kept with the searches because LignesRecherche needs both to run a
        // statement again.
        FVuesRecherches = FConversation->FVues;
    } else if (issue == QLatin1String("REFUS")) {
        AjouterNote(Traduire(QStringLiteral("Je ne peux pas répondre à cette demande. Essayez de la formuler autrement.")), true);
    } else if (issue == QLatin1String("ERREUR")) {
        AjouterNote(FConversation->FErreur, true);
    }
    // The journal reads FConversation, so it must be written before AppliquerProposition puts the
    // consultation back in its place.
    Journaliser();
    if (FConversation->FMode == QLatin1String("creer")) {
        // The answer shows before any confirmation the proposal asks.
        Notifier();
        AppliquerProposition();
    }
    Notifier();
}

void TxAssistantEtat::AppliquerProposition()
{
    const TxPropositionPiece p = FConversation->Proposition();
    const QVector<TxEtablissementAnnuaire> etablissements = FConversation->Etablissements();
    // The qualifier is needed: inside the class, the plain name would find this method and not the
    // free function.
    zov::AppliquerProposition(p, etablissements, FBulles, FLiens);
    RevenirConsultation();
}

// The count is read again after the write so that it includes this exchange.
void TxAssistantEtat::Journaliser()
{
    try {
        TxAssistantBase::Enregistrer(FConversation->Echange());
        RelireCompteur();
    } catch (const std::exception&) {
        // A journal that cannot be written never disturbs the answer.
    }
}

// The generation goes up first, which makes the reply in flight obsolete. The abandoned exchange
// is journalled before RevenirConsultation, which would replace the conversation being recorded.
void TxAssistantEtat::Arreter()
{
    if (!EnCours())
        return;
    ++FJeton->FGeneration;
    FConversation->Abandonner();
    FAttente.clear();
    AjouterNote(Traduire(QStringLiteral("Question arrêtée.")), false);
    Journaliser();
    RevenirConsultation();
    Notifier();
}

// Does nothing outside a creation, so Arreter can call it for both kinds of question.
void TxAssistantEtat::RevenirConsultation()
{
    if (!FConversation || FConversation->FMode != QLatin1String("creer"))
        return;
    FConversation = std::move(FConsultation);
    FTransport = std::move(FTransportConsultation);
    FConsultation.reset();
    FTransportConsultation.reset();
}

// The statement runs again, so the rows show the data as it is now, not as it was when the answer
// was written.
QVector<QVariantList> TxAssistantEtat::LignesRecherche(int index, int max, QStringList& noms, QVector<TxTypeColonne>& types)
{
    noms.clear();
    types.clear();
    if (index < 0 || index >= FRecherches.size())
        return {};
    return LireSql(FRecherches[index].Sql, FVuesRecherches, max, noms, types);
}

} // namespace zov
