#pragma once
// Workshops: the named work areas of the garage. A garage article names the
// workshop that performs it; printed documents can show it per line.
#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

class TxRequete;

struct TxAtelier {
    int32_t Id = 0;
    QString Code; // stored trimmed and upper-cased, unique
    QString Libelle;
    bool Actif = true;
    int32_t VersionLigne = 0;

    void Vider() { *this = TxAtelier(); }
    bool EstNouveau() const { return Id <= 0; }
};

class TxAteliers {
public:
    TxAteliers() = delete;

    static TxAtelier Nouveau();
    static QVector<TxAtelier> Lister(bool actifsSeuls);
    static TxAtelier Lire(int32_t id);
    static int32_t IdParCode(const QString& code);
    // A missing workshop is created with its code as label.
    static int32_t IdParCodeOuCree(const QString& code, bool& cree);
    static bool CodePris(const QString& code, int32_t id);
    static int32_t NbUtilisations(int32_t id);
    static int32_t Enregistrer(TxAtelier& atelier);
    static void Supprimer(int32_t id);
    // Article id to its workshop; an article without entry has none.
    static QHash<int32_t, TxAtelier> ParArticle();
    // Five columns from the index: id, code, label, active flag, version.
    static TxAtelier AtelierDeRequete(const TxRequete& q, int premiere);
};

} // namespace zov
