#pragma once
// The third party of a document without widgets: the pick dialog's
// statements and options, the proposals made of a word search, the captions
// of a third party's addresses and the match of a typed block against them.
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "data/reference/Tiers.h"
#include "ui/forms/Choix.h"

#include <QStringList>
#include <QVector>

namespace zov {

// Proposals held at most while a third party is typed.
inline constexpr int MaxPropositionsTiers = 50;

// The pick dialog's statement for customers or suppliers, with its one
// parameter F (the dialog binds it); 200 rows at most.
QString SqlChoixTiers(bool fournisseur);
// The dialog's six columns and their 96-dpi widths.
QStringList EntetesChoixTiers();
QVector<int> LargeursChoixTiers();
// Options whose word search runs over suppliers or customers, the empty
// list saying where the first one is made.
TxOptionsChoix OptionsChoixTiers(bool fournisseur);

// Rows of a word search (id, code, name, town) into proposals: "name, town",
// the id as datum, 50 at most; the one whose code is the typed text (any
// case) goes first, the others keep their order.
QVector<TxCodeLibelle> PropositionsTiers(const QVector<TxLigneChoix>& lignes, const QString& texte);

// "Name, postcode town (facturation et livraison)".
QString LibelleAdresseClient(const TxAdresseTiers& adresse);
// Same trimmed name, address, postcode and town, letter case ignored.
bool AdresseCorrespond(const TxAdresseTiers& tiers, const TxAdressePiece& bloc);
// The index of the first address matching the block; -1 when none.
int AdresseCorrespondante(const QVector<TxAdresseTiers>& adresses, const TxAdressePiece& bloc);

// Whether the carriage on a loaded document was typed by hand: not 0 and
// not the third party's default.
bool PortTapeALaMain(Monnaie port, Monnaie portTiers);

} // namespace zov
