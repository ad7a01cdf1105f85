#pragma once
// The journal of the assistant's exchanges (table ASSISTANT_ECHANGES): one
// row per question, written once the answer is back, with its token counts;
// the month's counter, the costed history and the statistics of a period.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>

namespace zov {

struct TxEchangeAssistant {
    QString Conversation;
    QString Question;
    QString Reponse;
    QString Recherches;
    int NbRecherches = 0;
    int Questions = 0;
    QString Modele;
    int JetonsEntree = 0;
    int JetonsSortie = 0;
    int JetonsCache = 0;
    int JetonsCacheEcrit = 0;
    QString Issue;
    QString Erreur;
    int DureeMs = 0;
};

class TxAssistantBase {
public:
    // For the signed-in user and this workstation; the new ID_ECHANGE.
    static qint64 Enregistrer(const TxEchangeAssistant& echange);
    // The same for a given user (0: none) and workstation name.
    static qint64 EnregistrerPour(const TxEchangeAssistant& echange, int idUtilisateur, const QString& poste);
};

bool TablesAssistantPresentes();
bool ColonneCacheEcritPresente();
int QuestionsDuMois();
QString ExpressionCout(const QString& alias);
QString SqlHistoriqueCouts();
QString StatistiquesAssistant(const QDate& du, const QDate& au);
bool LireEchange(qint64 id, QString& question, QString& reponse, QString& recherches);
int NbEchangesAvecTexte();

// Test seam: the clock of the month's counter (empty: the system's).
void DefinirHorlogeAssistant(std::function<QDateTime()> horloge);

} // namespace zov
