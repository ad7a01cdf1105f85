/*
 * Asks the engine for an attachment's insert, update and delete counts in one getInfo call and
 * adds up those of the user tables. The yes-or-no question rests on the same sum. An answer that
 * is cut short or holds another item raises EPilote rather than giving a partial total.
 */
#include "platform/fb/Compteurs.h"
#include "platform/fb/Interne.h"

#include <ibase.h>
#include <firebird/Interface.h>

#include <vector>

namespace zov::fb {

using namespace Firebird;
using namespace interne;

bool EcritDesTablesUtilisateur(const Attachement& att) { return EcrituresTablesUtilisateur(att) > 0; }

qint64 EcrituresTablesUtilisateur(const Attachement& att)
{
    // Firebird numbers the user tables from 128; every pair of the answer is
    // a table's id on 2 bytes and its count on 4.
    constexpr int PremiereTableUtilisateur = 128;
    const unsigned char demande[] = {isc_info_insert_count, isc_info_update_count, isc_info_delete_count, isc_info_end};
    // The remote protocol carries at most 32 KB of answer (a 16-bit length).
    std::vector<unsigned char> reponse(32000);
    Statut st(att.Maitre());
    ZOV_FB_VOID(st, att.Interface()->getInfo(&st, sizeof demande, demande, unsigned(reponse.size()), reponse.data()));
    // Builds the number from its last byte down, since the engine sends the lowest byte first:
    // bytes 44 and 1 give 300.
    const auto entier = [](const unsigned char* p, int n) {
        qint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    };
    const unsigned char* p = reponse.data();
    const unsigned char* const fin = p + reponse.size();
    qint64 total = 0;
    while (p < fin && *p != isc_info_end) {
        const unsigned char item = *p++;
        if (item != isc_info_insert_count && item != isc_info_update_count && item != isc_info_delete_count)
            throw EPilote(QStringLiteral("Réponse inattendue du moteur sur les écritures de la connexion."));
        if (fin - p < 2)
            throw EPilote(QStringLiteral("Réponse tronquée du moteur sur les écritures de la connexion."));
        const qint64 longueur = entier(p, 2);
        p += 2;
        // The pairs take 6 bytes each, so a length of 12 holds two tables, and the whole block
        // must lie inside the buffer.
        if (longueur % 6 != 0 || fin - p < longueur)
            throw EPilote(QStringLiteral("Réponse tronquée du moteur sur les écritures de la connexion."));
        for (const unsigned char* q = p; q < p + longueur; q += 6)
            if (entier(q, 2) >= PremiereTableUtilisateur)
                total += entier(q + 2, 4);
        p += longueur;
    }
    // Running off the buffer without meeting isc_info_end means the answer has no proper end.
    if (p >= fin)
        throw EPilote(QStringLiteral("Réponse tronquée du moteur sur les écritures de la connexion."));
    return total;
}

} // namespace zov::fb
