#pragma once
// List layouts kept in the dossier (table LISTES_DISPOSITIONS), so that they
// follow a user to every workstation: the automatic last state of a list per
// user, a user's named layouts, and the layouts shared by the dossier, one of
// which may be imposed. Rights are the callers' (DroitCommunes).
#include "core/Types.h"
#include "data/lists/Modele.h"

#include <QString>
#include <QVector>

namespace zov {

struct TxEntreeDisposition {
    int32_t Id = 0;
    QString Nom;
    TxPorteeDisposition Portee = pdEtat;
    QString CleListe;
    bool Imposee = false;
};

class TxDispositions {
public:
    TxDispositions() = delete;

    // Loads turn every failure into false; automatic-state writes swallow
    // theirs (losing it is never reported).
    static bool ChargerEtat(const QString& cleListe, TxDispositionListe& disposition);
    static void EnregistrerEtat(const QString& cleListe, const TxDispositionListe& disposition);
    static bool ChargerTexte(const QString& cle, QString& texte);
    static void EnregistrerTexte(const QString& cle, const QString& texte);
    // The user's own layout of that name first, else the shared one.
    static bool ChargerNommee(const QString& cleListe, const QString& nom, TxDispositionListe& disposition);
    // Raises Exception for a blank name; database errors reach the caller.
    static void EnregistrerNommee(const QString& cleListe, const QString& nom, const TxDispositionListe& disposition,
                                  bool maison);
    static void Supprimer(const QString& cleListe, const QString& nom, bool maison);
    static void OublierEtat(const QString& cleListe);
    // Shared layouts then the user's own, each by name.
    static QVector<TxEntreeDisposition> Lister(const QString& cleListe);
    static bool DroitCommunes(TxDroit droit);
    static bool ChargerImposee(const QString& cleListe, TxDispositionListe& disposition, QString& nom);
    // At most one imposed layout per list; false clears it whatever the name.
    static void Imposer(const QString& cleListe, const QString& nom, bool imposee);
    static QVector<TxEntreeDisposition> ListerCommunes();
};

} // namespace zov
