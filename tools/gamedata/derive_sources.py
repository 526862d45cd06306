# Derives ItemDropWay from the stage, dungeon, recipe and hero-equipment tables, and the growth
# task chain from the campaign's boss stages. Run after changing those tables: python3 tools/gamedata/derive_sources.py
import json, os
C = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "conf")
L = lambda n: json.load(open(os.path.join(C, n + ".json"), encoding="utf-8"))
I, J, E, HE, QY, H = L("Instance"), L("InstanceJ"), L("Equip"), L("HeroES"), L("QiYu"), L("hero")
TOOL = L("Tool")
names = {}
for k, v in E.items(): names[int(k)] = v["Name"]
for k, v in HE.items(): names[int(k) * 100] = v["Name"] + "(魂魄)"
for k, v in E.items():
    if "Esp" in v: names[int(k) * 100] = v["Name"] + "(碎片)"

rows = {}
def row(i):
    if i not in rows:
        if i not in names: raise SystemExit(f"no name for item {i}")
        rows[i] = {"Name": names[i]}
    return rows[i]
def add_stage(i, kind, chapter, stage):
    m = row(i).setdefault(kind, {})
    lst = m.setdefault(str(chapter), [])
    if stage not in lst: lst.append(stage)

for c, ch in enumerate(I, 1):
    for st in ch:
        if "Equ" in st:
            for x in st["Equ"].split("|")[1:]: add_stage(int(x), "normal", c, st["ClassIndex"])
for c, ch in enumerate(J, 1):
    for st in ch:
        for key in ("Equ", "Soul"):
            if key in st:
                for x in st[key].split("|")[1:]: add_stage(int(x), "elite", c, st["ClassIndex"])
# materials: recipe ingredients and the pieces of piece-made equipment
for k in sorted(E, key=int):
    v = E[k]
    for m in dict.fromkeys(v.get("Synthesis", [])):
        lst = row(m).setdefault("Mi", [])
        if int(k) not in lst: lst.append(int(k))
    if "Esp" in v:
        row(int(k) * 100).setdefault("Mi", []).append(int(k))
# wearers, by hero then class
for h in sorted(HE, key=int):
    for cls, slots in enumerate(HE[h]["Equip"], 1):
        for e in dict.fromkeys(slots):
            fit = row(e).setdefault("FitOut", [])
            entry = {"Id": int(h), "TotalClass": cls}
            if entry not in fit: fit.append(entry)
# four-beast drops: the beast's boss card and the difficulty as the star count
for beast in QY:
    for st in beast:
        for part in st["Get"].split("|"):
            item = int(part.split("_")[0])
            adv = row(item).setdefault("Adventure", [])
            entry = {"Id": st["Sboss"], "Star": st["ClassIndex"]}
            if entry not in adv: adv.append(entry)
# souls of open heroes that no nightmare stage drops: the arena shop and the secret realm
for h in sorted(HE, key=int):
    if H[h][0].get("HOpen") != 1: continue
    soul = int(h) * 100
    r = row(soul)
    if "elite" not in r and "normal" not in r: r["special"] = [1, 3]

order = ["Name", "normal", "elite", "Mi", "FitOut", "special", "Adventure"]
out = {str(k): {f: rows[k][f] for f in order if f in rows[k]} for k in sorted(rows)}
for v in out.values():
    for kind in ("normal", "elite"):
        if kind in v: v[kind] = {c: sorted(s) for c, s in sorted(v[kind].items(), key=lambda x: int(x[0]))}
text = "{\n" + ",\n".join(f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in out.items()) + "\n}\n"
open(os.path.join(C, "ItemDropWay.json"), "w", encoding="utf-8").write(text)
for k in ("301010", "301014", "301000", "301020"):
    v = out[k]; print(k, v["Name"], v.get("normal"), v.get("elite"), v.get("Mi"), len(v.get("FitOut", [])), {f["TotalClass"] for f in v.get("FitOut", [])})
print(len(out), "item rows")

# growth chain over the boss stages, campaign order
IN = L("InstanceName")
given = {600000: (1, 1, 10, 301010), 600001: (1, 4, 10, 301020), 600002: (1, 7, 10, 301040), 600003: (1, 10, 10, 301039),
         600004: (1, 13, 15, 301038), 600005: (2, 3, 15, 301057), 600006: (2, 6, 15, 302027)}
tasks, tid = {}, 600000
for c, ch in enumerate(I, 1):
    bosses = [st for st in ch if st.get("IsHard") == 1]
    for k, st in enumerate(bosses):
        s = st["ClassIndex"]
        if tid in given:
            gc, gs, yb, eq = given[tid]
            assert (gc, gs) == (c, s), (tid, c, s)
        else:
            yb = 5 * c + 5 + (5 if k == len(bosses) - 1 else 0)
            eq = int(st["Equ"].split("|")[-1])
        r = {"Id": tid, "Name": "战场-" + st["ClassName"], "Des": "通过关卡<" + IN[c - 1]["InstanceName"] + "-" + st["ClassName"] + ">",
             "Icon": "RaidComplete", "Jump": 3, "Reward": [{"Id": 299998, "Num": yb}, {"Id": eq, "Num": 1}],
             "Sort": 2, "Type": 1, "IdHead": 600000}
        if tid != 600000: r["NeedTask"] = tid - 1
        r["PassCondition"] = f"1|{c}|{s}"
        tasks[str(tid)] = r
        tid += 1
text = "{\n" + ",\n".join(f"  {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in tasks.items()) + "\n}\n"
open(os.path.join(C, "GrowTask.json"), "w", encoding="utf-8").write(text)
print(len(tasks), "growth tasks, last", tasks[str(tid - 1)]["PassCondition"])
