#pragma once
// The two tools of every mode: consulter_base (a guarded read-only query on
// the readable views) and montrer_fiche (a link under the answer), their
// definitions as sent to the model, and the records their calls fill.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

struct TxRecherche {
    QString Objet;
    QString Sql;
    QString Erreur; // the guard's refusal or the database's message; empty when it ran
};

struct TxLienAssistant {
    QString Genre; // CLIENT, FOURNISSEUR, ARTICLE, VEHICULE or PIECE
    qint64 Id = 0;
    QString Libelle;
};

// The links one answer shows at most.
inline constexpr int MaxLiensAssistant = 8;

// The compact JSON array of the two definitions, pure ASCII, members in
// their written order.
QString DefinitionsOutilsConsultation();

// A text member of a tool's input: empty when missing, null or not a string.
QString TexteEntree(const QJsonObject& entree, const QString& nom);
// A number member: 0 when missing or not a number.
double NombreEntree(const QJsonObject& entree, const QString& nom);

// One consulter_base call: the result text, or the error text with erreur
// set; the search is appended to recherches in both cases.
QString OutilConsulterBase(const QJsonObject& entree, const QStringList& vues, QVector<TxRecherche>& recherches,
                           bool& erreur);
QString OutilMontrerFiche(const QJsonObject& entree, QVector<TxLienAssistant>& liens, bool& erreur);

} // namespace zov
