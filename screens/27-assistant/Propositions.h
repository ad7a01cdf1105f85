#pragma once
// The proposal of a finished creation question handed to the ordinary
// screens, always under the user's control: a document opens pre-filled
// and unsaved in the editor, a customer is created after a confirmation, an
// e-mail opens in the send dialog with the document's PDF, a transfer runs
// after a confirmation restating what it creates. Every outcome becomes a
// bubble; links of a transfer replace the answer's.
#include "assistant/OutilsCreation.h"
#include "screens/27-assistant/Etat.h"

#include <QVector>

namespace zov {

void AppliquerProposition(const TxPropositionPiece& proposition, const QVector<TxEtablissementAnnuaire>& etablissements,
                          QVector<TxBulle>& bulles, QVector<TxLienAssistant>& liens);
void AppliquerTransfert(const TxTransfertProposition& transfert, QVector<TxBulle>& bulles, QVector<TxLienAssistant>& liens);
void AppliquerCourriel(const TxPropositionPiece& proposition, QVector<TxBulle>& bulles);
// Asks the confirmation, makes the transfer and returns the text to show;
// erreur set when nothing could be made.
QString xConfirmerTransfert(const TxTransfertProposition& transfert, QVector<TxLienAssistant>& liens, QString& note,
                            bool& erreur);

} // namespace zov
