# file: batch/report.cpp
# what: a completed system also gets a stage in JSON
s/if (report\.Outcome != TRunOutcome::roCompleted) json\["stage"\]/json["stage"]/
