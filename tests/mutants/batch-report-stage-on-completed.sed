# file: batch/report.cpp
# what: a completed system also gets a stage in JSON
/if (report\.Outcome != TRunOutcome::roCompleted) {$/{N;s/if (report\.Outcome != TRunOutcome::roCompleted) {\(\n *json\.Key("stage");\)/if (true) {\1/}
