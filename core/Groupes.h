#pragma once
// User groups and the rights stored per function key, for a group
// (GROUPES_DROITS) and for an account of its own (DROITS). Administrators
// need no stored right, and the administration keys are never stored.
#include "core/Session.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxGroupe {
    int32_t Id = 0;
    QString Code;
    QString Libelle;
    int32_t NbUtilisateurs = 0;
    bool VoitPrixAchat = true;
    double RemiseMax = -1; // -1: no limit
};

// One row as the rights screens edit it.
struct TxDroitFonction {
    QString Cle;
    TxDroits Droits;
};

class TxGroupes {
public:
    TxGroupes() = delete;

    static QVector<TxGroupe> Lister();
    static TxGroupe Lire(int32_t id);
    static int32_t Creer(const QString& code, const QString& libelle);
    static void Renommer(int32_t id, const QString& code, const QString& libelle);
    static void Supprimer(int32_t id);
    static TxDictionnaireDroits LireDroits(int32_t id);
    static void EnregistrerDroits(int32_t id, const QVector<TxDroitFonction>& droits);
    static void PoserOptionsFines(int32_t id, bool voitPrixAchat, double remiseMax);
    static void JournaliserModifGroupe(int32_t id, const QString& detail);
};

// "ADMIN" and every key below it.
bool EstCleAdministration(const QString& cle);

// Rows of one owner (an account in DROITS, a group in GROUPES_DROITS).
enum TxProprioDroits { pdCompte, pdGroupe };
// Reads the owner's rows into the dictionary, a row replacing what the
// dictionary held for its key.
void LireLignesDroits(TxProprioDroits proprio, int32_t id, TxDictionnaireDroits& droits);
// Inside the caller's transaction: deletes the owner's rows and writes one
// per non-blank key (a later row of the same key wins); the number written.
int RemplacerLignesDroits(TxProprioDroits proprio, int32_t id, const QVector<TxDroitFonction>& droits);

// "0.##" in the program's number format (12,5 under French settings).
QString RemiseLisible(double remise);

} // namespace zov
